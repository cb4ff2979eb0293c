; Helpers of the functions: numbers in memory, small integers, comparison,
; integer parts, rounding, and the busy poll during long computations.

; m_lda / m_ldb: FA or FB := the number at ER0.
m_lda:
        LDW     R2, R3, FA
        B       num_copy
m_ldb:
        LDW     R2, R3, FB
        B       num_copy
; num_zero: the number at ER0 := 0.
num_zero:
        MOV     R2, #0
        MOV     R3, #NUMSZ
nz_loop:
        ST      R2, [ER0]
        ADD     ER0, #1
        ADD     R3, #-1
        BNE     nz_loop
        RT
; m_sta: the number at ER0 := FA.
m_sta:
        MOV     ER2, ER0
        LDW     R0, R1, FA
        B       num_copy

; m_add, m_sub, m_mul, m_div: FA := FA op [ER0]; overflow is a Math ERROR.
m_add:
        PUSH    LR
        BL      m_ldb
        BL      f_add
        BAL     m_checked
m_sub:
        PUSH    LR
        BL      m_ldb
        BL      f_sub
        BAL     m_checked
m_mul:
        PUSH    LR
        BL      m_ldb
        BL      f_mul
        BAL     m_checked
m_div:
        PUSH    LR
        BL      m_ldb
        BL      f_div
m_checked:
        BL      math_check
        POP     PC
; m_add2, m_mul2: as m_add and m_mul, and FLO := the part the rounding left
; out (see f_add2).
m_add2:
        PUSH    LR
        BL      m_ldb
        BL      f_add2
        BAL     m_checked
m_mul2:
        PUSH    LR
        BL      m_ldb
        BL      f_mul2
        BAL     m_checked
; m_rsub, m_rdiv: FA := [ER0] - FA, [ER0] / FA.
m_rsub:
        PUSH    LR
        BL      m_ldb
        BL      f_sub
        BL      math_check
        BL      f_neg
        POP     PC
m_rdiv:
        PUSH    LR
        BL      m_ldb
        BL      swap_fa_fb
        BL      f_div
        BAL     m_checked

; m_addi, m_muli, m_divi: FA := FA op ER0 (a signed integer). T_K is theirs.
m_addi:
        PUSH    LR
        BL      m_int_to_fb
        BL      f_add
        BAL     m_checked
m_muli:
        PUSH    LR
        BL      m_int_to_fb
        BL      f_mul
        BAL     m_checked
m_divi:
        PUSH    LR
        CMP     R1, #0
        BNE     mdi_long
        CMP     R0, #2
        BLT     mdi_long
        BL      f_div_small
        POP     PC
mdi_long:
        BL      m_int_to_fb
        BL      f_div
        BAL     m_checked
m_int_to_fb:
        PUSH    LR
        PUSH    ER0
        FST     T_K
        POP     ER0
        BL      fa_from_s16
        LDW     R0, R1, FA
        BL      m_ldb
        FLD     T_K
        POP     PC

; fa_from_s16: FA := ER0, a signed 16-bit integer.
fa_from_s16:
        PUSH    LR
        MOV     R2, #0
        CMP     R1, #80H
        BLT     ffs_pos
        MOV     R2, #1
        MOV     R4, #0                  ; ER0 := -ER0
        MOV     R5, #0
        SUB     R4, R0
        SUBC    R5, R1
        MOV     ER0, ER4
ffs_pos:
        ST      R2, WSIGN
        PUSH    ER0
        BL      w_clear
        POP     ER0
        MOV     ER8, #5                 ; W[5] the ones .. W[1] the ten-thousands
ffs_digit:
        MOV     R2, #10
        DIV     ER0, R2
        ST      R2, W[ER8]
        ADD     ER8, #-1
        BNE     ffs_digit
        MOV     ER0, #4
        ST      ER0, WEXP
        BL      w_finish
        POP     PC

; fa_small_int: whether FA is an integer of at most four digits.
; R2 = 0 and ER0 = |FA| when it is, R2 = 1 otherwise.
fa_small_int:
        MOV     ER0, #0
        L       R2, FA+N_DIG
        BEQ     fsi_yes                 ; 0
        L       ER4, FA+N_EXP
        CMP     R5, #0
        BNE     fsi_no                  ; below 1
        CMP     R4, #4
        BGE     fsi_no
        MOV     ER6, #0
fsi_int:
        ; ER0 := ER0 x 10 + digit, for the digits up to the ones.
        MOV     ER2, ER0
        SLLC    R1, #2
        SLL     R0, #2
        ADD     ER0, ER2
        ADD     ER0, ER0
        L       R2, FA+N_DIG[ER6]
        ADD     R0, R2
        ADDC    R1, #0
        CMP     R6, R4
        BEQ     fsi_frac
        ADD     ER6, #1
        BAL     fsi_int
fsi_frac:
        ADD     ER6, #1
        CMP     R6, #NMAX
        BGE     fsi_yes
        L       R2, FA+N_DIG[ER6]
        BEQ     fsi_frac
fsi_no:
        MOV     R2, #1
        RT
fsi_yes:
        MOV     R2, #0
        RT

; fa_is_int: R0 = 1 when FA is an integer, else 0.
fa_is_int:
        MOV     R0, #1
        L       R2, FA+N_DIG
        BEQ     fii_done
        L       ER4, FA+N_EXP
        CMP     R5, #0
        BNE     fii_no
        MOV     ER6, ER4
fii_loop:
        ADD     ER6, #1
        CMP     R6, #NMAX
        BGE     fii_done
        L       R2, FA+N_DIG[ER6]
        BEQ     fii_loop
fii_no:
        MOV     R0, #0
fii_done:
        RT

; fa_int_odd: FA an integer; R0 = 1 when it is odd.
fa_int_odd:
        MOV     R0, #0
        L       R2, FA+N_DIG
        BEQ     fio_done
        L       ER4, FA+N_EXP
        CMP     R4, #NMAX
        BGE     fio_done
        L       R0, FA+N_DIG[ER4]
        AND     R0, #1
fio_done:
        RT

; f_int: FA := its integer part (toward 0).
f_int:
        L       R2, FA+N_DIG
        BEQ     fi_done
        L       ER4, FA+N_EXP
        CMP     R5, #0
        BEQ     fi_cut
        B       fa_zero                 ; below 1
fi_cut:
        MOV     R2, #0
fi_loop:
        ADD     ER4, #1
        CMP     R4, #NMAX
        BGE     fi_done
        ST      R2, FA+N_DIG[ER4]
        BAL     fi_loop
fi_done:
        RT

; f_cmp: compares FA with FB. R0 = 1 greater, 0 equal, 0FFH less.
f_cmp:
        PUSH    LR
        L       R0, FA+N_DIG
        BNE     fc_a
        L       R0, FB+N_DIG
        BEQ     fc_eq
        L       R0, FB+N_SIGN
        BNE     fc_gt
        BAL     fc_lt
fc_a:
        L       R0, FB+N_DIG
        BNE     fc_both
        L       R0, FA+N_SIGN
        BNE     fc_lt
        BAL     fc_gt
fc_both:
        L       R0, FA+N_SIGN
        L       R1, FB+N_SIGN
        CMP     R0, R1
        BEQ     fc_same
        CMP     R0, #0
        BNE     fc_lt
        BAL     fc_gt
fc_same:
        PUSH    R0
        BL      mag_cmp
        POP     R1
        CMP     R1, #0
        BEQ     fc_out
        CMP     R0, #0
        BEQ     fc_out
        XOR     R0, #0FEH               ; 1 <-> 0FFH for negative numbers
fc_out:
        POP     PC
fc_eq:
        MOV     R0, #0
        POP     PC
fc_gt:
        MOV     R0, #1
        POP     PC
fc_lt:
        MOV     R0, #0FFH
        POP     PC

; m_cmp: compares FA with the number at ER0, as f_cmp (FB is changed).
m_cmp:
        PUSH    LR
        BL      m_ldb
        BL      f_cmp
        POP     PC

; m_cmp_abs: compares |FA| with the number at ER0 (not negative).
m_cmp_abs:
        PUSH    LR
        L       R2, FA+N_SIGN
        PUSH    R2
        MOV     R2, #0
        ST      R2, FA+N_SIGN
        BL      m_cmp
        POP     R2
        ST      R2, FA+N_SIGN
        POP     PC

; fa_round_digits: FA rounded half up to R0 significant digits (1-19).
; Returns R0 = 1 when that overflows.
fa_round_digits:
        MOV     R1, #0
        MOV     ER4, ER0
        L       R2, FA+N_DIG[ER4]
        MOV     R3, #0
frd_clear:
        ST      R3, FA+N_DIG[ER4]
        ADD     ER4, #1
        CMP     R4, #NMAX
        BLT     frd_clear
        CMP     R2, #5
        BLT     frd_ok
        MOV     ER4, ER0
frd_inc:
        ADD     ER4, #-1
        BNS     frd_carry
        L       R2, FA+N_DIG[ER4]
        ADD     R2, #1
        ST      R2, FA+N_DIG[ER4]
        CMP     R2, #10
        BLT     frd_ok
        MOV     R2, #0
        ST      R2, FA+N_DIG[ER4]
        BAL     frd_inc
frd_carry:
        MOV     R2, #1                  ; 99..9 rounded up to 100..0
        ST      R2, FA+N_DIG
        L       ER4, FA+N_EXP
        ADD     ER4, #1
        ST      ER4, FA+N_EXP
        CMP     R4, #100
        BNE     frd_ok
        MOV     R0, #1
        RT
frd_ok:
        MOV     R0, #0
        RT

; math_error: a Math ERROR at the function being applied.
math_error:
        MOV     R0, #1
        B       math_check

; busy_tick: R0 = the weight of an arithmetic operation (about 2,300
; instructions a unit, more with the parsing around it). While an expression
; is evaluated, the host is polled
; after every BUSY_UNITS units, so a long computation shows the busy display
; and the break key (AC) ends it without a result.
        .equ BUSY_UNITS,  64
busy_tick:
        L       R1, BUSY_ON
        BEQ     bt_done
        L       R1, BUSY_CNT
        ADD     R1, R0
        ST      R1, BUSY_CNT
        CMP     R1, #BUSY_UNITS
        BLT     bt_done
        MOV     R1, #0
        ST      R1, BUSY_CNT
        PUSH    LR
        BL      busy_poll
        POP     LR
        CMP     R0, #0
        BNE     bt_break
bt_done:
        RT
bt_break:
        MOV     R0, #ERR_BREAK
        L       R1, P_POS
        B       raise_error
