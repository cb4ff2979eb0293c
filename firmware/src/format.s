; format_number: FA as the display shows it. RESBUF gets the large-font part,
; EXPBUF the exponent for the small font (empty in normal notation). FA is
; kept. Rounding is half up, at
;   Norm:  10 significant digits, trailing zeros dropped; normal notation for
;          10^-2 <= |x| < 10^10, d.ddd x10^n otherwise;
;   Fix n: n decimals (at most 10 digits in all), normal notation below 10^10,
;          from there d.ddd x10^n with n decimals (Fix 2: 1.23 x10^11);
; a number that would round up to 10^100, which no number reaches, shows its
; digits as 9s: 9.999999999 x10^99.
;   Sci n: n significant digits, always d.ddd x10^n.

        .equ SHOWN_DIGITS, 10

format_number:
        PUSH    LR
        MOV     R0, #0
        ST      R0, EXPBUF
        ST      R0, FMT_KIND
        L       R0, ST_FORMAT
        CMP     R0, #FMT_FIX
        BEQ     fmt_fix
        CMP     R0, #FMT_SCI
        BEQ     fmt_sci_mode
fmt_norm:
        MOV     R0, #0
        ST      R0, FMT_KIND
        MOV     R0, #SHOWN_DIGITS
        BL      fmt_round
        BL      fmt_trim
        B       fmt_build

fmt_sci_mode:
        L       R0, ST_DIGITS
        CMP     R0, #1
        BLT     fmt_sci_ten
        CMP     R0, #SHOWN_DIGITS+1
        BLT     fmt_sci_n
fmt_sci_ten:
        MOV     R0, #SHOWN_DIGITS
fmt_sci_n:
        PUSH    R0
        BL      fmt_round
        POP     R0
        ST      R0, CNT
        LEA     RESBUF
        BL      fmt_sign
        B       fmt_sci

fmt_fix:
        L       ER0, FA+N_EXP
        MOV     R2, #9
        MOV     R3, #0
        CMP     ER0, ER2
        BGTS    fmt_fix_sci             ; 10^10 and above
        L       R2, FA+N_DIG
        BEQ     fmt_fix_zero
        ; P := digits up to the n-th decimal.
        L       R2, ST_DIGITS
        MOV     R3, #0
        ADD     ER0, ER2
        ADD     ER0, #1
        MOV     ER2, #1
        CMP     ER0, ER2
        BLTS    fmt_fix_tiny
        MOV     ER2, #SHOWN_DIGITS
        CMP     ER0, ER2
        BLES    fmt_fix_p
        MOV     R0, #SHOWN_DIGITS
fmt_fix_p:
        BL      fmt_round
        MOV     R2, #9
        MOV     R3, #0
        CMP     ER8, ER2
        BGTS    fmt_fix_sci             ; rounded up to 10^10
fmt_fix_digits:
        ; CNT := e + 1 + n, at most 10 digits when e >= 0.
        MOV     R0, #1
        ST      R0, FMT_KIND
        L       R0, ST_DIGITS
        ADD     R0, R8
        ADD     R0, #1
        CMP     R9, #0
        BNE     fmt_fix_cnt
        CMP     R0, #SHOWN_DIGITS+1
        BLT     fmt_fix_cnt
        MOV     R0, #SHOWN_DIGITS
fmt_fix_cnt:
        ST      R0, CNT
        B       fmt_build
fmt_fix_sci:
        ; d.ddd x10^n with the n decimals Fix asks for.
        L       R0, ST_DIGITS
        ADD     R0, #1
        B       fmt_sci_n
fmt_fix_tiny:
        ; Below half of the last decimal: 0; from half: one unit of it.
        OR      R0, R1
        BNE     fmt_fix_zero            ; P < 0
        L       R0, FA+N_DIG
        CMP     R0, #5
        BLT     fmt_fix_zero
        MOV     R0, #1
        BL      fmt_round               ; clears W
        MOV     R0, #1
        ST      R0, W
        L       R0, ST_DIGITS
        MOV     R1, #0
        MOV     ER8, #0
        SUB     R8, R0
        SUBC    R9, R1                  ; e = -n (0 for Fix 0)
        BAL     fmt_fix_digits
fmt_fix_zero:
        LEA     RESBUF
        MOV     R0, #30H
        ST      R0, [EA+]
        L       R1, ST_DIGITS
        BNE     fmt_fix_point
        B       fmt_end
fmt_fix_point:
        MOV     R0, #2EH
        ST      R0, [EA+]
        MOV     R0, #30H
fmt_fix_zeros:
        ST      R0, [EA+]
        ADD     R1, #-1
        BNE     fmt_fix_zeros
        B       fmt_end

; fmt_round: W[0..R0-1] := FA's first R0 digits rounded half up, W[R0..] := 0;
; ER8 := the exponent after rounding.
fmt_round:
        ST      R0, CNT
        MOV     ER4, #0
fr_clear:
        MOV     R0, #0
        ST      R0, W[ER4]
        ADD     ER4, #1
        CMP     R4, #20
        BLT     fr_clear
        MOV     ER4, #0
fr_copy:
        L       R0, CNT
        CMP     R4, R0
        BGE     fr_copied
        L       R0, FA+N_DIG[ER4]
        ST      R0, W[ER4]
        ADD     ER4, #1
        BAL     fr_copy
fr_copied:
        L       ER8, FA+N_EXP
        L       R0, FA+N_DIG[ER4]       ; the first dropped digit
        CMP     R0, #5
        BLT     fr_done
fr_inc:
        ADD     ER4, #-1
        BNS     fr_carry
        L       R0, W[ER4]
        ADD     R0, #1
        ST      R0, W[ER4]
        CMP     R0, #10
        BLT     fr_done
        MOV     R0, #0
        ST      R0, W[ER4]
        BAL     fr_inc
fr_carry:
        MOV     R0, #1
        ST      R0, W
        ADD     ER8, #1
        MOV     R0, #100
        MOV     R1, #0
        CMP     ER8, ER0
        BNE     fr_done
        ; Past the top of the range: the digits stay 9s.
        MOV     R8, #99
        MOV     R9, #0
        MOV     ER4, #0
fr_nines:
        MOV     R0, #9
        ST      R0, W[ER4]
        ADD     ER4, #1
        L       R0, CNT
        CMP     R4, R0
        BLT     fr_nines
fr_done:
        RT

; fmt_trim: CNT := the digits up to the last one that is not 0 (at least 1).
fmt_trim:
        MOV     ER4, #SHOWN_DIGITS
ftr_loop:
        ADD     ER4, #-1
        L       R0, W[ER4]
        BNE     ftr_found
        CMP     R4, #0
        BNE     ftr_loop
ftr_found:
        ADD     R4, #1
        ST      R4, CNT
        RT

; fmt_sign: a minus to [EA+] for a negative FA.
fmt_sign:
        L       R0, FA+N_DIG
        BEQ     fs_done
        L       R0, FA+N_SIGN
        BEQ     fs_done
        MOV     R0, #2DH
        ST      R0, [EA+]
fs_done:
        RT

; fmt_build: the digits W[0..CNT-1] with exponent ER8, as notation requires.
fmt_build:
        LEA     RESBUF
        L       R0, FA+N_DIG
        BNE     fmt_nonzero
        MOV     R0, #30H
        ST      R0, [EA+]
        B       fmt_end
fmt_nonzero:
        BL      fmt_sign
        MOV     R0, #9
        MOV     R1, #0
        CMP     ER8, ER0
        BGTS    fmt_sci
        CMP     R9, #0
        BEQ     fmt_normal
        L       R0, FMT_KIND
        BNE     fmt_small               ; fixed decimals: never x10^n below 1
        MOV     R0, #0FEH               ; -2
        MOV     R1, #0FFH
        CMP     ER8, ER0
        BLTS    fmt_sci
        BAL     fmt_small
fmt_normal:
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
        ; e < 0: "0." and -e-1 zeros before the digits.
        MOV     R0, #30H
        ST      R0, [EA+]
        MOV     R0, #2EH
        ST      R0, [EA+]
        MOV     R1, #0FFH
        SUB     R1, R8                  ; -e-1
        BEQ     fmt_small_digits
        MOV     R0, #30H
fmt_small_zero:
        ST      R0, [EA+]
        ADD     R1, #-1
        BNE     fmt_small_zero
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
        L       R0, CNT
        CMP     R4, R0
        BGE     fd_done
        L       R0, W[ER4]
        ADD     R0, #30H
        ST      R0, [EA+]
        ADD     ER4, #1
        BAL     fmt_digits
fd_done:
        RT
