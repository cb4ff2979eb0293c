; Decimal floating point.
;
; A number (NUMSZ bytes): sign byte (1 = negative), a byte unused, a signed
; 16-bit exponent, NDIGITS decimal digits one to a byte, d0.d1d2... x 10^exp,
; d0 not 0 unless the number is 0 (then sign and exponent are 0 as well).
; Exponents run from -99 to 99.
;
; The operations work on FA and FB (FA := FA op FB) through W, 32 working
; digits wide enough for every exact sum and product, and round once, half
; away from zero, to NDIGITS digits: the exact result's first dropped digit
; decides. They return R0 = 0, or 1 when the result overflows; a result below
; 10^-99 becomes 0.

fa_zero:
        MOV     ER0, #0
        MOV     ER2, #0
        LEA     FA
        ST      XR0, [EA+]
        ST      XR0, [EA+]
        ST      XR0, [EA+]
        ST      XR0, [EA+]
        ST      XR0, [EA+]
        RT

w_clear:
        MOV     ER0, #0
        MOV     ER2, #0
        LEA     W
        ST      XR0, [EA+]
        ST      XR0, [EA+]
        ST      XR0, [EA+]
        ST      XR0, [EA+]
        ST      XR0, [EA+]
        ST      XR0, [EA+]
        ST      XR0, [EA+]
        ST      XR0, [EA+]
        RT

; f_neg: FA := -FA.
f_neg:
        L       R0, FA+N_DIG
        BEQ     fn_done
        L       R0, FA+N_SIGN
        XOR     R0, #1
        ST      R0, FA+N_SIGN
fn_done:
        RT

; f_sub: FA := FA - FB (FB is changed).
f_sub:
        L       R0, FB+N_SIGN
        XOR     R0, #1
        ST      R0, FB+N_SIGN
; f_add: FA := FA + FB (FB may be changed).
f_add:
        PUSH    LR
        MOV     R0, #1                  ; weights: see busy_tick
        BL      busy_tick
        L       R0, FB+N_DIG
        BEQ     fa_ok
        L       R0, FA+N_DIG
        BNE     fa_both
        LDW     R0, R1, FB              ; FA := FB
        LDW     R2, R3, FA
        BL      num_copy
fa_ok:
        MOV     R0, #0
        POP     PC
fa_both:
        BL      mag_cmp
        CMP     R0, #0FFH
        BNE     fa_ordered
        BL      swap_fa_fb
        MOV     R0, #1
fa_ordered:
        ; Now |FA| >= |FB|; R0 = 0 when they are equal.
        MOV     R8, #0                  ; 0 add, 1 subtract the magnitudes
        L       R1, FA+N_SIGN
        L       R2, FB+N_SIGN
        CMP     R1, R2
        BEQ     fa_same
        MOV     R8, #1
        CMP     R0, #0
        BNE     fa_same
        BL      fa_zero                 ; x - x
        BAL     fa_ok
fa_same:
        L       R0, FA+N_SIGN
        ST      R0, WSIGN
        L       ER0, FA+N_EXP
        ST      ER0, WEXP
        L       ER2, FB+N_EXP
        SUB     R0, R2
        SUBC    R1, R3                  ; ER0 = shift of FB, >= 0
        CMP     R1, #0
        BNE     fa_ok                   ; FB below FA's last digit and the rounding digit
        CMP     R0, #16
        BGE     fa_ok
        PUSH    R8
        PUSH    R0
        BL      w_clear
        MOV     ER2, #0
fa_load:
        L       R4, FA+N_DIG[ER2]
        ST      R4, W+1[ER2]
        ADD     ER2, #1
        CMP     R2, #NDIGITS
        BLT     fa_load
        POP     R0
        POP     R8
        ; W[1+shift+j] +/-= FB[j], j from 14 down to 0.
        MOV     R4, R0
        ADD     R4, #NDIGITS-1
        MOV     R5, #0
        MOV     ER6, #NDIGITS-1
        MOV     R9, #NDIGITS
        MOV     R10, #0                 ; carry or borrow
fa_digit:
        L       R2, W+1[ER4]
        L       R3, FB+N_DIG[ER6]
        CMP     R8, #0
        BNE     fa_digit_sub
        ADD     R2, R3
        ADD     R2, R10
        MOV     R10, #0
        CMP     R2, #10
        BLT     fa_digit_put
        ADD     R2, #-10
        MOV     R10, #1
        BAL     fa_digit_put
fa_digit_sub:
        SUB     R2, R3
        SUB     R2, R10
        MOV     R10, #0
        CMP     R2, #80H
        BLT     fa_digit_put
        ADD     R2, #10
        MOV     R10, #1
fa_digit_put:
        ST      R2, W+1[ER4]
        ADD     ER4, #-1
        ADD     ER6, #-1
        ADD     R9, #-1
        BNE     fa_digit
        ; The carry or borrow runs on towards W[0], and never past it.
fa_carry:
        CMP     R10, #0
        BEQ     fa_norm
        MOV     ER2, ER4
        ADD     ER2, #2
        BEQ     fa_norm
        L       R2, W+1[ER4]
        CMP     R8, #0
        BNE     fa_carry_sub
        ADD     R2, #1
        MOV     R10, #0
        CMP     R2, #10
        BLT     fa_carry_put
        MOV     R2, #0
        MOV     R10, #1
        BAL     fa_carry_put
fa_carry_sub:
        ADD     R2, #-1
        MOV     R10, #0
        CMP     R2, #80H
        BLT     fa_carry_put
        MOV     R2, #9
        MOV     R10, #1
fa_carry_put:
        ST      R2, W+1[ER4]
        ADD     ER4, #-1
        BAL     fa_carry
fa_norm:
        BL      w_finish
        POP     PC

; mag_cmp: compares |FA| with |FB|, both not 0. R0 = 1 greater, 0 equal,
; 0FFH less.
mag_cmp:
        L       ER0, FA+N_EXP
        L       ER2, FB+N_EXP
        CMP     ER0, ER2
        BGTS    mc_gt
        BLTS    mc_lt
        MOV     ER4, #0
mc_loop:
        L       R0, FA+N_DIG[ER4]
        L       R1, FB+N_DIG[ER4]
        CMP     R0, R1
        BGT     mc_gt
        BLT     mc_lt
        ADD     ER4, #1
        CMP     R4, #NDIGITS
        BLT     mc_loop
        MOV     R0, #0
        RT
mc_gt:
        MOV     R0, #1
        RT
mc_lt:
        MOV     R0, #0FFH
        RT

swap_fa_fb:
        MOV     ER4, #0
sw_loop:
        L       R0, FA[ER4]
        L       R1, FB[ER4]
        ST      R1, FA[ER4]
        ST      R0, FB[ER4]
        ADD     ER4, #1
        CMP     R4, #NUMSZ
        BLT     sw_loop
        RT

; w_finish: FA := W rounded, where W[p] weighs 10^(WEXP + 1 - p) and W[17..]
; matters only as far as the rounding digit. Sign from WSIGN.
w_finish:
        PUSH    LR
        MOV     ER4, #0
wf_scan:
        L       R2, W[ER4]
        BNE     wf_found
        ADD     ER4, #1
        CMP     R4, #17
        BLT     wf_scan
        BL      fa_zero
        MOV     R0, #0
        POP     PC
wf_found:
        L       ER0, WEXP
        ADD     ER0, #1
        SUB     R0, R4
        SUBC    R1, R5
        ST      ER0, FA+N_EXP
        MOV     ER6, #0
wf_copy:
        L       R2, W[ER4]
        ST      R2, FA+N_DIG[ER6]
        ADD     ER4, #1
        ADD     ER6, #1
        CMP     R6, #NDIGITS
        BLT     wf_copy
        L       R2, W[ER4]              ; the first dropped digit
        CMP     R2, #5
        BLT     wf_rounded
        MOV     ER6, #NDIGITS-1
wf_inc:
        L       R2, FA+N_DIG[ER6]
        ADD     R2, #1
        CMP     R2, #10
        BLT     wf_inc_put
        MOV     R2, #0
        ST      R2, FA+N_DIG[ER6]
        ADD     ER6, #-1
        BPS     wf_inc
        MOV     R2, #1                  ; 99..9 rounded up to 100..0
        ST      R2, FA+N_DIG
        L       ER0, FA+N_EXP
        ADD     ER0, #1
        ST      ER0, FA+N_EXP
        BAL     wf_rounded
wf_inc_put:
        ST      R2, FA+N_DIG[ER6]
wf_rounded:
        L       R0, WSIGN
        ST      R0, FA+N_SIGN
        L       ER0, FA+N_EXP
        MOV     R2, #99
        MOV     R3, #0
        CMP     ER0, ER2
        BGTS    wf_over
        MOV     R2, #9DH                ; -99
        MOV     R3, #0FFH
        CMP     ER0, ER2
        BLTS    wf_under
        MOV     R0, #0
        POP     PC
wf_over:
        MOV     R0, #1
        POP     PC
wf_under:
        BL      fa_zero
        MOV     R0, #0
        POP     PC

; f_mul: FA := FA x FB.
f_mul:
        PUSH    LR
        MOV     R0, #2
        BL      busy_tick
        L       R0, FA+N_SIGN
        L       R1, FB+N_SIGN
        XOR     R0, R1
        ST      R0, WSIGN
        L       R0, FA+N_DIG
        BEQ     fm_zero
        L       R0, FB+N_DIG
        BEQ     fm_zero
        L       ER0, FA+N_EXP
        L       ER2, FB+N_EXP
        ADD     ER0, ER2
        ST      ER0, WEXP
        BL      w_clear
        ; Row i (14 down to 0): W[i+j+1] += a[i] x b[j], carries to W[i].
        MOV     ER8, #NDIGITS-1
fm_row:
        L       R11, FA+N_DIG[ER8]
        MOV     R4, R8
        ADD     R4, #NDIGITS-1
        MOV     R5, #0
        MOV     ER6, #NDIGITS-1
        MOV     R10, #0
fm_col:
        MOV     R0, R11
        L       R2, FB+N_DIG[ER6]
        MUL     ER0, R2
        L       R3, W+1[ER4]
        ADD     R0, R3
        ADD     R0, R10
        MOV     R2, #10
        DIV     ER0, R2
        ST      R2, W+1[ER4]
        MOV     R10, R0
        ADD     ER4, #-1
        ADD     ER6, #-1
        BPS     fm_col
        ST      R10, W+1[ER4]
        ADD     ER8, #-1
        BPS     fm_row
        BL      w_finish
        POP     PC
fm_zero:
        BL      fa_zero
        MOV     R0, #0
        POP     PC

; f_div: FA := FA / FB; R0 = 1 also for a division by 0.
; Long division: 17 quotient digits into W[0..16], remainder in RM, the
; divisor in DV (both with a leading 0 digit).
f_div:
        PUSH    LR
        MOV     R0, #6
        BL      busy_tick
        L       R0, FB+N_DIG
        BNE     fd_go
        MOV     R0, #1
        POP     PC
fd_go:
        L       R0, FA+N_SIGN
        L       R1, FB+N_SIGN
        XOR     R0, R1
        ST      R0, WSIGN
        L       R0, FA+N_DIG
        BEQ     fm_zero
        L       ER0, FA+N_EXP
        L       ER2, FB+N_EXP
        SUB     R0, R2
        SUBC    R1, R3
        ADD     ER0, #-1
        ST      ER0, WEXP
        BL      w_clear
        MOV     R0, #0
        ST      R0, RM
        ST      R0, DV
        MOV     ER4, #0
fd_load:
        L       R0, FA+N_DIG[ER4]
        ST      R0, RM+1[ER4]
        L       R0, FB+N_DIG[ER4]
        ST      R0, DV+1[ER4]
        ADD     ER4, #1
        CMP     R4, #NDIGITS
        BLT     fd_load
        MOV     ER8, #0                 ; quotient digit being found
fd_digit:
        MOV     R10, #0
fd_try:
        ; A digit is 9 at most; only digits that are no decimal digits could
        ; ask for more, and they must not keep the loop going.
        CMP     R10, #9
        BGE     fd_next
        ; RM >= DV ?
        MOV     ER4, #0
fd_cmp:
        L       R0, RM[ER4]
        L       R1, DV[ER4]
        CMP     R0, R1
        BGT     fd_sub
        BLT     fd_next
        ADD     ER4, #1
        CMP     R4, #16
        BLT     fd_cmp
fd_sub:
        ; RM -= DV
        MOV     ER4, #15
        MOV     R6, #0                  ; borrow
fd_sub_digit:
        L       R0, RM[ER4]
        L       R1, DV[ER4]
        SUB     R0, R1
        SUB     R0, R6
        MOV     R6, #0
        CMP     R0, #80H
        BLT     fd_sub_put
        ADD     R0, #10
        MOV     R6, #1
fd_sub_put:
        ST      R0, RM[ER4]
        ADD     ER4, #-1
        BPS     fd_sub_digit
        ADD     R10, #1
        BAL     fd_try
fd_next:
        ST      R10, W[ER8]
        ; RM := RM x 10
        MOV     ER4, #0
fd_shift:
        L       R0, RM+1[ER4]
        ST      R0, RM[ER4]
        ADD     ER4, #1
        CMP     R4, #15
        BLT     fd_shift
        MOV     R0, #0
        ST      R0, RM+15
        ADD     ER8, #1
        CMP     R8, #17
        BLT     fd_digit
        BL      w_finish
        POP     PC

; f_add2, f_mul2: as f_add and f_mul, and FLO := what the rounding of FA left
; out, so that FA + FLO is the exact result (up to FLO's own rounding, some
; 15 digits further down).
f_add2:
        PUSH    LR
        L       R0, FA+N_DIG
        BEQ     fa2_exact               ; 0 + FB is FB
        BL      w_clear
        BL      f_add
        PUSH    R0
        BL      w_low
        CMP     R0, #0
        BNE     fa2_out
        ; W untouched: FB was 0 or lay wholly below FA's digits (then it is
        ; the low part), or the sum was FA - FA.
        L       R0, FA+N_DIG
        BEQ     fa2_out
        LDW     R0, R1, FB
        LDW     R2, R3, FLO
        BL      num_copy
fa2_out:
        POP     R0
        POP     PC
fa2_exact:
        LDW     R0, R1, FLO
        BL      num_zero
        BL      f_add
        POP     PC

f_mul2:
        PUSH    LR
        BL      w_clear                 ; a factor 0 leaves W alone
        BL      f_mul
        PUSH    R0
        BL      w_low
        POP     R0
        POP     PC

; w_low: FLO := W's exact value minus FA, which w_finish rounded from it.
; R0 = 0 (and FLO = 0) when W is empty. Changes W, WEXP and WSIGN.
w_low:
        PUSH    LR
        MOV     ER4, #0
wl_scan:
        L       R2, W[ER4]
        BNE     wl_found
        ADD     ER4, #1
        CMP     R4, #17
        BLT     wl_scan
        LDW     R0, R1, FLO
        BL      num_zero
        MOV     R0, #0
        POP     PC
wl_found:
        ; The digits after FA's last, W[p+15..], move to W[0..].
        L       ER0, WEXP
        SUB     R0, R4
        SUBC    R1, R5
        ADD     ER0, #-15
        ST      ER0, WEXP
        ADD     ER4, #15
        MOV     ER6, #0
wl_move:
        MOV     R2, #0
        CMP     R4, #32
        BGE     wl_put
        L       R2, W[ER4]
wl_put:
        ST      R2, W[ER6]
        ADD     ER4, #1
        ADD     ER6, #1
        CMP     R6, #32
        BLT     wl_move
        ; Rounded up (first dropped digit 5 or more): the low part is
        ; -(one unit of FA's last digit - those digits).
        L       R2, W
        CMP     R2, #5
        BLT     wl_make
        MOV     ER6, #31
        MOV     R8, #0                  ; borrow
wl_neg:
        MOV     R2, #0
        L       R3, W[ER6]
        SUB     R2, R3
        SUB     R2, R8
        MOV     R8, #0
        CMP     R2, #80H
        BLT     wl_neg_put
        ADD     R2, #10
        MOV     R8, #1
wl_neg_put:
        ST      R2, W[ER6]
        ADD     ER6, #-1
        BPS     wl_neg
        L       R2, WSIGN
        XOR     R2, #1
        ST      R2, WSIGN
wl_make:
        ; FA waits in FLO while w_finish makes the low part in FA; then swap.
        LDW     R0, R1, FA
        LDW     R2, R3, FLO
        BL      num_copy
        BL      w_finish
        MOV     ER4, #0
wl_swap:
        L       R0, FA[ER4]
        L       R1, FLO[ER4]
        ST      R1, FA[ER4]
        ST      R0, FLO[ER4]
        ADD     ER4, #1
        CMP     R4, #NUMSZ
        BLT     wl_swap
        MOV     R0, #1
        POP     PC
