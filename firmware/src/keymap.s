; What each key gives: pairs of (key code, token or action), ended by 0FFH.
; One list without modifier, one after SHIFT, one after ALPHA.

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
        .db     0FFH, 0FFH

keys_shift:
        .db     KEY_SHIFT, A_SHIFT
        .db     KEY_ALPHA, A_ALPHA
        .db     KEY_EXP, T_PI
        .db     KEY_AC, A_AC
        .db     0FFH, 0FFH

keys_alpha:
        .db     KEY_SHIFT, A_SHIFT
        .db     KEY_ALPHA, A_ALPHA
        .db     KEY_EXP, T_E
        .db     KEY_AC, A_AC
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
