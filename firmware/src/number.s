; read_number: the number that starts at P_POS (digits, one point, and an
; optional x10^ part with its own sign) into FA; P_POS moves past it.
; Digits beyond the sixteenth only shift the exponent; the value is rounded
; to NDIGITS digits like any result.

        .equ NF_POINT,    1
        .equ NF_STARTED,  2             ; a digit other than a leading 0 came
        .equ NF_DIGITS,   4             ; any digit came
        .equ NF_XDIGITS,  8             ; a digit of the x10^ part came

read_number:
        PUSH    LR
        L       R0, P_POS
        ST      R0, NUM_START
        ST      R0, OP_POS
        MOV     R0, #0
        ST      R0, NUM_ND
        ST      R0, NUM_INT
        ST      R0, NUM_Z
        ST      R0, NUM_FLAGS
        ST      R0, NUM_XNEG
        MOV     ER0, #0
        ST      ER0, NUM_X
        MOV     ER2, #0
        LEA     NUMDIG
        ST      XR0, [EA+]
        ST      XR0, [EA+]
        ST      XR0, [EA+]
        ST      XR0, [EA+]
rn_loop:
        BL      peek
        CMP     R0, #T_DOT
        BEQ     rn_dot
        CMP     R0, #T_D0
        BLT     rn_mant_end
        CMP     R0, #T_D9+1
        BGE     rn_mant_end
        ADD     R0, #-30H
        L       R1, NUM_FLAGS
        OR      R1, #NF_DIGITS
        ST      R1, NUM_FLAGS
        TB      R1.1                    ; started
        BNE     rn_store
        CMP     R0, #0
        BNE     rn_start
        TB      R1.0                    ; a leading 0 counts only after the point
        BEQ     rn_next
        L       R2, NUM_Z
        ADD     R2, #1
        ST      R2, NUM_Z
        BAL     rn_next
rn_start:
        OR      R1, #NF_STARTED
        ST      R1, NUM_FLAGS
rn_store:
        L       R2, NUM_ND
        MOV     R3, #0
        CMP     R2, #16
        BGE     rn_count
        ST      R0, NUMDIG[ER2]
rn_count:
        ADD     R2, #1
        ST      R2, NUM_ND
        TB      R1.0
        BNE     rn_next
        L       R2, NUM_INT
        ADD     R2, #1
        ST      R2, NUM_INT
rn_next:
        BL      advance
        BAL     rn_loop
rn_dot:
        L       R1, NUM_FLAGS
        TB      R1.0
        BNE     rn_syntax
        OR      R1, #NF_POINT
        ST      R1, NUM_FLAGS
        BAL     rn_next
rn_syntax:
        B       syntax_here

rn_mant_end:
        CMP     R0, #T_EXP
        BEQ     rn_exp
        B       rn_build
rn_exp:
        BL      advance
        L       R1, NUM_FLAGS
        TB      R1.2
        BNE     rn_x_sign
        TB      R1.0
        BNE     rn_x_sign
        MOV     R0, #1                  ; x10^n alone means 1 x10^n
        ST      R0, NUMDIG
        ST      R0, NUM_ND
        ST      R0, NUM_INT
        OR      R1, #NF_STARTED+NF_DIGITS
        ST      R1, NUM_FLAGS
rn_x_sign:
        BL      peek
        CMP     R0, #T_NEG
        BEQ     rn_x_neg
        CMP     R0, #T_SUB
        BEQ     rn_x_neg
        CMP     R0, #T_ADD
        BNE     rn_x_loop
        BL      advance
        BAL     rn_x_loop
rn_x_neg:
        MOV     R0, #1
        ST      R0, NUM_XNEG
        BL      advance
rn_x_loop:
        BL      peek
        CMP     R0, #T_D0
        BLT     rn_x_end
        CMP     R0, #T_D9+1
        BGE     rn_x_end
        ADD     R0, #-30H
        L       R1, NUM_FLAGS
        OR      R1, #NF_XDIGITS
        ST      R1, NUM_FLAGS
        L       ER2, NUM_X
        LDW     R4, R5, 1000            ; stop growing at 1000: far out of range anyway
        CMP     ER2, ER4
        BGE     rn_x_next
        MOV     ER4, ER2
        SLLC    R5, #1
        SLL     R4, #1
        SLLC    R3, #3
        SLL     R2, #3
        ADD     ER2, ER4
        ADD     R2, R0
        ADDC    R3, #0
        ST      ER2, NUM_X
rn_x_next:
        BL      advance
        BAL     rn_x_loop
rn_x_end:
        L       R1, NUM_FLAGS
        TB      R1.3
        BEQ     rn_syntax

rn_build:
        MOV     R0, #0
        ST      R0, WSIGN
        L       R1, NUM_FLAGS
        TB      R1.1
        BEQ     rn_zero
        ; Exponent of the first significant digit.
        L       R0, NUM_INT
        CMP     R0, #0
        BEQ     rn_frac
        ADD     R0, #-1
        MOV     R1, #0
        BAL     rn_e
rn_frac:
        L       R2, NUM_Z
        MOV     R3, #0
        ADD     ER2, #1
        MOV     R0, #0
        MOV     R1, #0
        SUB     R0, R2
        SUBC    R1, R3
rn_e:
        L       ER2, NUM_X
        L       R4, NUM_XNEG
        BEQ     rn_xpos
        SUB     R0, R2
        SUBC    R1, R3
        BAL     rn_have_e
rn_xpos:
        ADD     ER0, ER2
rn_have_e:
        ST      ER0, WEXP
        BL      w_clear
        MOV     ER0, #0
rn_w:
        L       R2, NUMDIG[ER0]
        ST      R2, W+1[ER0]
        ADD     ER0, #1
        CMP     R0, #16
        BLT     rn_w
        BL      w_finish
        BL      math_check
        POP     PC
rn_zero:
        BL      fa_zero
        POP     PC
