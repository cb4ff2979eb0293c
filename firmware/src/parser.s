; Expression evaluation: recursive descent over the tokens of LINE, values on
; a stack of numbers (VSTACK).
;
;   expr    := term { (+|-) term }
;   term    := unary { (x|/) unary | unary-without-sign }    implicit x: 2pi, 3(4+5)
;   unary   := ((-)|-|+) unary | primary
;   primary := number | ( expr [)] | pi | e | Ans          ")" may be left out at the end
;
; An error unwinds the whole descent at once: raise_error restores the stack
; pointer that evaluate saved.

; evaluate: R0 = 0 and FA = the value, or R0 = error kind and ERR_POS set.
evaluate:
        PUSH    LR
        PUSH    XR12
        MOV     ER0, SP
        ST      ER0, EVAL_SP
        MOV     R0, #0
        ST      R0, P_POS
        LDW     R0, R1, VSTACK
        ST      ER0, VSP
        BL      p_expr
        BL      peek
        CMP     R0, #T_END
        BNE     ev_syntax
        BL      vpop_fa
        MOV     R0, #0
ev_out:
        POP     XR12
        POP     PC
ev_syntax:
        MOV     R0, #ERR_SYNTAX
        L       R1, P_POS
; raise_error: R0 = kind, R1 = token where it happened. Never returns.
raise_error:
        ST      R1, ERR_POS
        L       ER2, EVAL_SP
        MOV     SP, ER2
        BAL     ev_out

syntax_here:
        MOV     R0, #ERR_SYNTAX
        L       R1, P_POS
        B       raise_error

; math_check: R0 = result of an arithmetic routine; nonzero is a Math ERROR
; at the operator being applied.
math_check:
        CMP     R0, #0
        BNE     mc_raise
        RT
mc_raise:
        MOV     R0, #ERR_MATH
        L       R1, OP_POS
        B       raise_error

; peek: R0 = the next token (T_END at the end).
peek:
        L       R0, P_POS
        MOV     R1, #0
        L       R0, LINE[ER0]
        RT

; advance: past the next token.
advance:
        L       R0, P_POS
        ADD     R0, #1
        ST      R0, P_POS
        RT

p_expr:
        PUSH    LR
        ; Guard the stack against deep nesting.
        MOV     ER0, SP
        CMP     R1, #0E1H
        BGE     pe_room
        MOV     R0, #ERR_STACK
        L       R1, P_POS
        B       raise_error
pe_room:
        BL      p_term
pe_loop:
        BL      peek
        CMP     R0, #T_ADD
        BEQ     pe_op
        CMP     R0, #T_SUB
        BEQ     pe_op
        POP     PC
pe_op:
        MOV     R1, R0
        L       R0, P_POS
        PUSH    ER0                     ; where the operator stands, and which
        BL      advance
        BL      p_term
        BL      vpop_fb
        BL      vpop_fa
        POP     ER0
        ST      R0, OP_POS
        CMP     R1, #T_ADD
        BEQ     pe_add
        BL      f_sub
        BAL     pe_done
pe_add:
        BL      f_add
pe_done:
        BL      math_check
        BL      vpush_fa
        BAL     pe_loop

p_term:
        PUSH    LR
        BL      p_unary
pt_loop:
        BL      peek
        MOV     R2, R0
        CMP     R0, #T_MUL
        BEQ     pt_op
        CMP     R0, #T_DIV
        BEQ     pt_op
        BL      starts_operand
        BNE     pt_implicit
        POP     PC
pt_op:
        L       R0, P_POS
        MOV     R1, R2
        PUSH    ER0
        BL      advance
        BAL     pt_right
pt_implicit:
        L       R0, P_POS
        MOV     R1, #T_MUL
        PUSH    ER0
pt_right:
        BL      p_unary
        BL      vpop_fb
        BL      vpop_fa
        POP     ER0
        ST      R0, OP_POS
        CMP     R1, #T_DIV
        BEQ     pt_div
        BL      f_mul
        BAL     pt_done
pt_div:
        BL      f_div
pt_done:
        BL      math_check
        BL      vpush_fa
        BAL     pt_loop

; starts_operand: R0 = token. Z clear when it can follow an operand as an
; implied multiplication (a number, an opening parenthesis, a constant, Ans).
starts_operand:
        CMP     R0, #T_LPAR
        BEQ     so_yes
        CMP     R0, #T_PI
        BEQ     so_yes
        CMP     R0, #T_E
        BEQ     so_yes
        CMP     R0, #T_ANS
        BEQ     so_yes
        CMP     R0, #T_DOT
        BEQ     so_yes
        CMP     R0, #T_D0
        BLT     so_no
        CMP     R0, #T_D9+1
        BLT     so_yes
so_no:
        MOV     R3, #0                  ; Z set
        RT
so_yes:
        MOV     R3, #1                  ; Z clear
        RT

p_unary:
        PUSH    LR
        BL      peek
        CMP     R0, #T_NEG
        BEQ     pu_neg
        CMP     R0, #T_SUB
        BEQ     pu_neg
        CMP     R0, #T_ADD
        BEQ     pu_plus
        BL      p_primary
        POP     PC
pu_plus:
        BL      advance
        BL      p_unary
        POP     PC
pu_neg:
        BL      advance
        BL      p_unary
        BL      vpop_fa
        BL      f_neg
        BL      vpush_fa
        POP     PC

p_primary:
        PUSH    LR
        BL      peek
        CMP     R0, #T_LPAR
        BEQ     pp_paren
        CMP     R0, #T_PI
        BEQ     pp_pi
        CMP     R0, #T_E
        BEQ     pp_e
        CMP     R0, #T_ANS
        BEQ     pp_ans
        CMP     R0, #T_DOT
        BEQ     pp_number
        CMP     R0, #T_EXP
        BEQ     pp_number
        CMP     R0, #T_D0
        BLT     pp_bad
        CMP     R0, #T_D9+1
        BGE     pp_bad
pp_number:
        BL      read_number
        BL      vpush_fa
        POP     PC
pp_bad:
        B       syntax_here
pp_paren:
        BL      advance
        BL      p_expr
        BL      peek
        CMP     R0, #T_END
        BEQ     pp_closed
        CMP     R0, #T_RPAR
        BNE     pp_bad
        BL      advance
pp_closed:
        POP     PC
pp_pi:
        MOV     R0, #0
        BAL     pp_const
pp_e:
        MOV     R0, #2
        BAL     pp_const
pp_ans:
        MOV     R0, #4
pp_const:
        MOV     R1, #0
        L       ER0, const_table[ER0]
        LDW     R2, R3, FA
        BL      num_copy
        BL      advance
        BL      vpush_fa
        POP     PC

        .align  2
const_table:
        .dw     const_pi, const_e, ST_ANS

; pi and e to 15 digits, correctly rounded.
const_pi:
        .db     0, 0
        .dw     0
        .db     3, 1, 4, 1, 5, 9, 2, 6, 5, 3, 5, 8, 9, 7, 9, 0
const_e:
        .db     0, 0
        .dw     0
        .db     2, 7, 1, 8, 2, 8, 1, 8, 2, 8, 4, 5, 9, 0, 5, 0

; The value stack.
vpush_fa:
        PUSH    LR
        L       ER2, VSP
        LDW     R0, R1, FA
        BL      num_copy                ; leaves ER2 past the copy
        ST      ER2, VSP
        POP     PC
vpop_fa:
        LDW     R2, R3, FA
        BAL     vpop
vpop_fb:
        LDW     R2, R3, FB
vpop:
        L       ER0, VSP
        ADD     ER0, #-NUMSZ
        ST      ER0, VSP
        B       num_copy
