; What each key gives: pairs of (key code, token or action), ended by 0FFH.
; One list without modifier, one after SHIFT, one after ALPHA; a key missing
; from the SHIFT or ALPHA list does what it does without modifier.

keys_plain:
        .db     KEY_SHIFT, A_SHIFT
        .db     KEY_ALPHA, A_ALPHA
        .db     KEY_UP, A_UP
        .db     KEY_DOWN, A_DOWN
        .db     KEY_LEFT, A_LEFT
        .db     KEY_RIGHT, A_RIGHT
        .db     KEY_DEL, A_DEL
        .db     KEY_AC, A_AC
        .db     KEY_EQ, A_EQ
        .db     KEY_D0, 30H
        .db     KEY_D1, 31H
        .db     KEY_D2, 32H
        .db     KEY_D3, 33H
        .db     KEY_D4, 34H
        .db     KEY_D5, 35H
        .db     KEY_D6, 36H
        .db     KEY_D7, 37H
        .db     KEY_D8, 38H
        .db     KEY_D9, 39H
        .db     KEY_DOT, T_DOT
        .db     KEY_ADD, T_ADD
        .db     KEY_SUB, T_SUB
        .db     KEY_MUL, T_MUL
        .db     KEY_DIV, T_DIV
        .db     KEY_LPAR, T_LPAR
        .db     KEY_RPAR, T_RPAR
        .db     KEY_NEG, T_NEG
        .db     KEY_EXP, T_EXP
        .db     KEY_ANS, T_ANS
        .db     KEY_MODE, A_MODE
        .db     KEY_INV, T_INVX
        .db     KEY_SQRT, T_SQRT
        .db     KEY_SQR, T_SQR
        .db     KEY_POW, T_POW
        .db     KEY_LOG, T_LOG
        .db     KEY_LN, T_LN
        .db     KEY_ABS, T_ABS
        .db     KEY_RCL, A_RCL
        .db     KEY_SIN, T_SIN
        .db     KEY_COS, T_COS
        .db     KEY_TAN, T_TAN
        .db     KEY_MPLUS, A_MPLUS
        .db     0FFH, 0FFH

keys_shift:
        .db     KEY_SHIFT, A_CANCEL
        .db     KEY_ALPHA, A_ALPHA
        .db     KEY_EXP, T_PI
        .db     KEY_AC, A_AC
        .db     KEY_MODE, A_MODE        ; SETUP
        .db     KEY_INV, T_FACT
        .db     KEY_SQRT, T_CBRT
        .db     KEY_SQR, T_CUBE
        .db     KEY_POW, T_XROOT
        .db     KEY_LOG, T_EXP10
        .db     KEY_LN, T_EXPE
        .db     KEY_RCL, A_STO
        .db     KEY_SIN, T_ASIN
        .db     KEY_COS, T_ACOS
        .db     KEY_TAN, T_ATAN
        .db     KEY_MPLUS, A_MMINUS
        .db     KEY_ANS, A_QR
        .db     0FFH, 0FFH

keys_alpha:
        .db     KEY_SHIFT, A_SHIFT
        .db     KEY_ALPHA, A_CANCEL
        .db     KEY_EXP, T_E
        .db     KEY_AC, A_AC
        .db     KEY_NEG, 41H            ; the memories A-F, X, Y, M
        .db     KEY_RCL, 42H
        .db     KEY_SIN, 43H
        .db     KEY_COS, 44H
        .db     KEY_TAN, 45H
        .db     KEY_LPAR, 46H
        .db     KEY_RPAR, 58H
        .db     KEY_ABS, 59H
        .db     KEY_MPLUS, 4DH
        .db     0FFH, 0FFH

; key_lookup: R0 = key code, ER2 = list. Returns R0 = token or action,
; 0FFH when the key does nothing there.
key_lookup:
        L       R1, [ER2]
        CMP     R1, #0FFH
        BEQ     kl_none
        CMP     R1, R0
        BEQ     kl_found
        ADD     ER2, #2
        BAL     key_lookup
kl_found:
        L       R0, 1[ER2]
        RT
kl_none:
        MOV     R0, #0FFH
        RT

        .align  2
key_lists:
        .dw     keys_plain, keys_shift, keys_alpha
