; Decimal floating point.
;
; A number (NUMSZ bytes): sign byte (1 = negative), a byte unused, a signed
; 16-bit exponent, NMAX decimal digits one to a byte, d0.d1d2... x 10^exp,
; d0 not 0 unless the number is 0 (then sign and exponent are 0 as well).
; Exponents run from -99 to 99.
;
; The operations work on FA and FB (FA := FA op FB) through W, WSZ working
; digits wide enough for every exact sum and product, and round once, half
; away from zero, to WPREC digits: the exact result's first dropped digit
; decides; the digits after those are 0. WPREC is NDIGITS (15) for the
; arithmetic of a line and PFN (18) inside a function, whose result is then
; rounded once more to 15 digits, so the errors of its steps stay far below
; the last digit shown. Operands never have more digits than WPREC. They
; return R0 = 0, or 1 when the result overflows; a result below 10^-99
; becomes 0.

fa_zero:
        MOV     ER0, #0
        MOV     ER2, #0
        LEA     FA
        MOV     R4, #NUMSZ/4
fz_loop:
        ST      XR0, [EA+]
        ADD     R4, #-1
        BNE     fz_loop
        RT

w_clear:
        MOV     ER0, #0
        MOV     ER2, #0
        LEA     W
        MOV     R4, #WSZ/4
wc_loop:
        ST      XR0, [EA+]
        ADD     R4, #-1
        BNE     wc_loop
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
        L       R9, WPREC               ; w_clear keeps it
        CMP     R0, R9
        BGT     fa_ok
        PUSH    R8
        PUSH    R0
        BL      w_clear
        MOV     ER2, #0
fa_load:
        L       R4, FA+N_DIG[ER2]
        ST      R4, W+1[ER2]
        ADD     ER2, #1
        CMP     R2, R9
        BLT     fa_load
        POP     R0
        POP     R8
        ; W[1+shift+j] +/-= FB[j], j from WPREC-1 down to 0.
        MOV     R4, R0
        ADD     R4, R9
        ADD     R4, #-1
        MOV     R5, #0
        MOV     R6, R9
        ADD     R6, #-1
        MOV     R7, #0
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
        L       R2, WPREC
        CMP     R4, R2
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
        L       R3, WPREC
        ADD     R3, #2
        MOV     ER4, #0
wf_scan:
        L       R2, W[ER4]
        BNE     wf_found
        ADD     ER4, #1
        CMP     R4, R3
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
        L       R3, WPREC
        MOV     ER6, #0
wf_copy:
        L       R2, W[ER4]
        ST      R2, FA+N_DIG[ER6]
        ADD     ER4, #1
        ADD     ER6, #1
        CMP     R6, R3
        BLT     wf_copy
        L       R2, W[ER4]              ; the first dropped digit
        PUSH    R2
        MOV     R2, #0
wf_clear:
        ST      R2, FA+N_DIG[ER6]       ; no digits beyond WPREC
        ADD     ER6, #1
        CMP     R6, #NMAX
        BLT     wf_clear
        POP     R2
        CMP     R2, #5
        BLT     wf_rounded
        MOV     R6, R3
        MOV     R7, #0
        ADD     ER6, #-1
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
        ; Row i (WPREC-1 down to 0): W[i+j+1] += a[i] x b[j], carries to W[i].
        L       R8, WPREC
        MOV     R9, #0
        ADD     ER8, #-1
fm_row:
        L       R11, FA+N_DIG[ER8]
        L       R6, WPREC
        MOV     R7, #0
        ADD     ER6, #-1
        MOV     R4, R8
        ADD     R4, R6
        MOV     R5, #0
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
        L       R11, WPREC              ; RM and DV: digits 0 .. WPREC
        MOV     ER4, #0
fd_load:
        L       R0, FA+N_DIG[ER4]
        ST      R0, RM+1[ER4]
        L       R0, FB+N_DIG[ER4]
        ST      R0, DV+1[ER4]
        ADD     ER4, #1
        CMP     R4, R11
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
        CMP     R4, R11
        BLE     fd_cmp
fd_sub:
        ; RM -= DV
        MOV     R4, R11
        MOV     R5, #0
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
        CMP     R4, R11
        BLT     fd_shift
        MOV     R0, #0
        ST      R0, RM[ER4]
        ADD     ER8, #1
        MOV     R0, R11
        ADD     R0, #2
        CMP     R8, R0
        BLT     fd_digit
        BL      w_finish
        POP     PC

; f_div_small: FA := FA / R0 for 2 <= R0 <= 255, by short division: the
; quotient digits one at a time (at most three leading zeros, then WPREC
; digits and the rounding digit), rounded once like f_div. Cannot overflow.
f_div_small:
        PUSH    LR
        PUSH    R0
        MOV     R0, #1
        BL      busy_tick
        L       R0, FA+N_SIGN
        ST      R0, WSIGN
        L       ER0, FA+N_EXP
        ST      ER0, WEXP
        BL      w_clear
        POP     R11                     ; the divisor
        L       R8, WPREC
        ADD     R8, #4                  ; quotient digits to find
        MOV     ER4, #0                 ; digit index
        MOV     R6, #0                  ; remainder
        MOV     R3, #10
fds_digit:
        MOV     R0, R6
        MUL     ER0, R3                 ; remainder x 10
        MOV     R2, #0
        CMP     R4, #NMAX
        BGE     fds_add
        L       R2, FA+N_DIG[ER4]
fds_add:
        ADD     R0, R2
        ADDC    R1, #0
        MOV     R2, R11
        DIV     ER0, R2                 ; ER0 quotient digit, R2 remainder
        ST      R0, W+1[ER4]
        MOV     R6, R2
        ADD     ER4, #1
        CMP     R4, R8
        BLT     fds_digit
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
        L       R3, WPREC
        ADD     R3, #2
        MOV     ER4, #0
wl_scan:
        L       R2, W[ER4]
        BNE     wl_found
        ADD     ER4, #1
        CMP     R4, R3
        BLT     wl_scan
        LDW     R0, R1, FLO
        BL      num_zero
        MOV     R0, #0
        POP     PC
wl_found:
        ; The digits after FA's last, W[p+15..], move to W[0..].
        L       R3, WPREC
        L       ER0, WEXP
        SUB     R0, R4
        SUBC    R1, R5
        MOV     R2, #0
        SUB     R0, R3
        SUBC    R1, R2
        ST      ER0, WEXP
        ADD     R4, R3
        ADDC    R5, #0
        MOV     ER6, #0
wl_move:
        MOV     R2, #0
        CMP     R4, #WSZ
        BGE     wl_put
        L       R2, W[ER4]
wl_put:
        ST      R2, W[ER6]
        ADD     ER4, #1
        ADD     ER6, #1
        CMP     R6, #WSZ
        BLT     wl_move
        ; Rounded up (first dropped digit 5 or more): the low part is
        ; -(one unit of FA's last digit - those digits).
        L       R2, W
        CMP     R2, #5
        BLT     wl_make
        MOV     ER6, #WSZ-1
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
