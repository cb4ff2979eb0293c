; format_number: FA as the display shows it, rounded half up to 10 digits,
; trailing zeros dropped. Normal notation for 10^-2 <= |x| < 10^10, otherwise
; d.ddd x10 and the exponent. RESBUF gets the large-font part, EXPBUF the
; exponent for the small font (empty in normal notation). FA is kept.

        .equ SHOWN_DIGITS, 10

format_number:
        PUSH    LR
        MOV     R0, #0
        ST      R0, EXPBUF
        ; W[0..9] := the shown digits.
        MOV     ER4, #0
fmt_copy:
        L       R0, FA+N_DIG[ER4]
        ST      R0, W[ER4]
        ADD     ER4, #1
        CMP     R4, #SHOWN_DIGITS
        BLT     fmt_copy
        L       ER8, FA+N_EXP
        L       R0, FA+N_DIG+SHOWN_DIGITS
        CMP     R0, #5
        BLT     fmt_rounded
        MOV     ER4, #SHOWN_DIGITS-1
fmt_inc:
        L       R0, W[ER4]
        ADD     R0, #1
        CMP     R0, #10
        BLT     fmt_inc_put
        MOV     R0, #0
        ST      R0, W[ER4]
        ADD     ER4, #-1
        BPS     fmt_inc
        MOV     R0, #1
        ST      R0, W
        ADD     ER8, #1
        BAL     fmt_rounded
fmt_inc_put:
        ST      R0, W[ER4]
fmt_rounded:
        ; CNT := digits up to the last one that is not 0.
        MOV     ER4, #SHOWN_DIGITS
fmt_n:
        ADD     ER4, #-1
        L       R0, W[ER4]
        BNE     fmt_n_found
        CMP     R4, #0
        BNE     fmt_n
fmt_n_found:
        ADD     R4, #1
        ST      R4, CNT
        LEA     RESBUF
        L       R0, FA+N_DIG
        BNE     fmt_nonzero
        MOV     R0, #30H
        ST      R0, [EA+]
        BAL     fmt_end
fmt_nonzero:
        L       R0, FA+N_SIGN
        BEQ     fmt_pos
        MOV     R0, #2DH
        ST      R0, [EA+]
fmt_pos:
        MOV     R0, #9
        MOV     R1, #0
        CMP     ER8, ER0
        BGTS    fmt_sci
        MOV     R0, #0FEH               ; -2
        MOV     R1, #0FFH
        CMP     ER8, ER0
        BLTS    fmt_sci
        CMP     R9, #0
        BNE     fmt_small
        ; 0 <= e <= 9: integer digits, then the fraction if any.
        MOV     ER4, #0
fmt_int:
        L       R0, W[ER4]
        ADD     R0, #30H
        ST      R0, [EA+]
        CMP     R4, R8
        BEQ     fmt_int_done
        ADD     ER4, #1
        BAL     fmt_int
fmt_int_done:
        ADD     ER4, #1
        L       R0, CNT
        CMP     R4, R0
        BGE     fmt_end
        MOV     R0, #2EH
        ST      R0, [EA+]
        BL      fmt_digits
        BAL     fmt_end
fmt_small:
        ; e = -1 or -2: 0. and -e-1 zeros before the digits.
        MOV     R0, #30H
        ST      R0, [EA+]
        MOV     R0, #2EH
        ST      R0, [EA+]
        CMP     R8, #0FEH
        BNE     fmt_small_digits
        MOV     R0, #30H
        ST      R0, [EA+]
fmt_small_digits:
        MOV     ER4, #0
        BL      fmt_digits
        BAL     fmt_end
fmt_sci:
        L       R0, W
        ADD     R0, #30H
        ST      R0, [EA+]
        MOV     ER4, #1
        L       R0, CNT
        CMP     R0, #1
        BEQ     fmt_x10
        MOV     R0, #2EH
        ST      R0, [EA+]
        BL      fmt_digits
fmt_x10:
        MOV     R0, #G_MUL
        ST      R0, [EA+]
        MOV     R0, #31H
        ST      R0, [EA+]
        MOV     R0, #30H
        ST      R0, [EA+]
        MOV     R0, #0
        ST      R0, [EA]
        LEA     EXPBUF
        CMP     R9, #0
        BEQ     fmt_exp_pos
        MOV     R0, #2DH
        ST      R0, [EA+]
        MOV     R0, #0
        SUB     R0, R8
        MOV     R8, R0
fmt_exp_pos:
        MOV     R0, R8
        MOV     R1, #0
        MOV     R2, #10
        DIV     ER0, R2                 ; R0 tens (10 for 100), R2 ones
        CMP     R0, #10
        BLT     fmt_exp_tens
        MOV     R1, #31H
        ST      R1, [EA+]
        ADD     R0, #-10
        BAL     fmt_exp_put_tens
fmt_exp_tens:
        CMP     R0, #0
        BEQ     fmt_exp_ones
fmt_exp_put_tens:
        ADD     R0, #30H
        ST      R0, [EA+]
fmt_exp_ones:
        ADD     R2, #30H
        ST      R2, [EA+]
fmt_end:
        MOV     R0, #0
        ST      R0, [EA]
        POP     PC

; fmt_digits: W[ER4 .. CNT-1] as characters to [EA+].
fmt_digits:
        L       R0, W[ER4]
        ADD     R0, #30H
        ST      R0, [EA+]
        ADD     ER4, #1
        L       R0, CNT
        CMP     R4, R0
        BLT     fmt_digits
        RT
