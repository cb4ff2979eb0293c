; Expression evaluation: recursive descent over the tokens of LINE, values on
; a stack of numbers (VSTACK).
;
;   line    := expr [ -> memory | M+ | M- ]
;   expr    := term { (+|-) term }
;   term    := factors { (x|/) factors }
;   factors := unary { unary-without-sign }     implicit x: 2pi, 3(4+5), binds tighter
;   unary   := ((-)|-|+) unary | postfix
;   postfix := primary { ^2 | ^3 | ^-1 | ! | ^( expr [)] | x-root( expr [)] }
;   primary := number | ( expr [)] | func( expr [)] | pi | e | Ans | memory
;
; ")" may be left out at the end of the line. An error unwinds the whole
; descent at once: raise_error restores the stack pointer that evaluate saved.

; evaluate: R0 = 0 and FA = the value, or R0 = error kind and ERR_POS set.
evaluate:
        PUSH    LR
        PUSH    XR12
        MOV     ER0, SP
        ST      ER0, EVAL_SP
        MOV     R0, #0
        ST      R0, P_POS
        ST      R0, BUSY_CNT
        MOV     R0, #1
        ST      R0, BUSY_ON
        MOV     R0, #NDIGITS
        ST      R0, WPREC
        LDW     R0, R1, VSTACK
        ST      ER0, VSP
        BL      p_expr
        BL      vpop_fa
        BL      peek
        CMP     R0, #T_STO
        BEQ     ev_sto
        CMP     R0, #T_MPLUS
        BEQ     ev_mplus
        CMP     R0, #T_MMINUS
        BEQ     ev_mplus
ev_end:
        BL      peek
        CMP     R0, #T_END
        BNE     ev_syntax
        MOV     R0, #0
ev_out:
        MOV     R1, #0
        ST      R1, BUSY_ON
        MOV     R1, #NDIGITS            ; also after an error inside a function
        ST      R1, WPREC
        POP     XR12
        POP     PC
ev_sto:
        ; -> memory, and nothing after it.
        BL      advance
        BL      peek
        BL      var_index
        CMP     R0, #VAR_COUNT
        BGE     ev_syntax
        PUSH    R0
        BL      advance
        BL      peek
        POP     R1
        CMP     R0, #T_END
        BNE     ev_syntax
        MOV     R0, R1
        BL      var_address
        MOV     ER2, ER0
        LDW     R0, R1, FA
        BL      num_copy
        BAL     ev_end
ev_mplus:
        ; M := M + value (M+) or M - value (M-); the value is the result.
        L       R1, P_POS
        ST      R1, OP_POS
        PUSH    R0
        BL      advance
        FST     T_X
        MOV     R0, #VAR_M
        BL      var_address
        BL      m_ldb
        BL      swap_fa_fb
        POP     R0
        CMP     R0, #T_MPLUS
        BEQ     ev_madd
        BL      f_sub
        BAL     ev_mdone
ev_madd:
        BL      f_add
ev_mdone:
        BL      math_check
        BL      peek
        CMP     R0, #T_END
        BNE     ev_syntax
        MOV     R0, #VAR_M
        BL      var_address
        BL      m_sta
        FLD     T_X
        BAL     ev_end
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

; stack_error: the line nests deeper than the stacks hold.
stack_error:
        MOV     R0, #ERR_STACK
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
        ; Every level of nesting passes here: refuse one the stack cannot hold.
        MOV     ER0, SP
        LDW     R2, R3, STACK_GUARD
        CMP     ER0, ER2
        BLT     stack_error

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
        BL      p_implicit
pt_loop:
        BL      peek
        MOV     R1, R0
        CMP     R0, #T_MUL
        BEQ     pt_op
        CMP     R0, #T_DIV
        BEQ     pt_op
        POP     PC
pt_op:
        L       R0, P_POS
        PUSH    ER0                     ; where the operator stands, and which
        BL      advance
        BL      p_implicit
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
        BL      snap_whole
        BL      vpush_fa
        BAL     pt_loop

; p_implicit: factors written side by side (2pi, 3(4+5), 2sin 30) are one
; operand of x and /, as a reader takes them: 1/2pi is 1/(2pi).
p_implicit:
        PUSH    LR
        BL      p_unary
pi_loop:
        BL      peek
        BL      starts_operand
        BNE     pi_more
        POP     PC
pi_more:
        L       R0, P_POS
        PUSH    R0
        BL      p_unary
        BL      vpop_fb
        BL      vpop_fa
        POP     R0
        ST      R0, OP_POS
        BL      f_mul
        BL      math_check
        BL      snap_whole
        BL      vpush_fa
        BAL     pi_loop

; snap_whole: FA, a product or quotient of the line, that lies one unit of
; its 15th digit from a whole number below 10^10 (the display shows such a
; number whole) becomes that number: 1/3x3 = 0.999999999999999 is 1, so
; 1/3x3-1 is 0. Sums and differences stay as they are (1-1E-14 is no 1).
snap_whole:
        PUSH    LR
        L       R0, FA+N_DIG
        BEQ     sw_out
        L       ER0, FA+N_EXP
        CMP     R1, #0
        BEQ     sw_whole_part
        CMP     R1, #0FFH               ; 0.999999999999999: 15 nines below 1
        BNE     sw_out
        CMP     R0, #0FFH
        BNE     sw_out
        MOV     ER4, #0
sw_below_one:
        L       R0, FA+N_DIG[ER4]
        CMP     R0, #9
        BNE     sw_out
        ADD     ER4, #1
        CMP     R4, #NDIGITS
        BLT     sw_below_one
        MOV     R0, #1
        ST      R0, FA+N_DIG
        MOV     R0, #0
        MOV     ER4, #1
sw_clear:
        ST      R0, FA+N_DIG[ER4]
        ADD     ER4, #1
        CMP     R4, #NMAX
        BLT     sw_clear
        MOV     ER0, #0
        ST      ER0, FA+N_EXP
        BAL     sw_out
sw_whole_part:
        CMP     R0, #10
        BGE     sw_out
        ADD     R0, #1
        MOV     R6, R0                  ; digits of the whole part
        MOV     R4, R0
        MOV     R5, #0
        L       R0, FA+N_DIG[ER4]
        CMP     R0, #9
        BEQ     sw_nines
        CMP     R0, #0
        BNE     sw_out
sw_zeros:                               ; n.000...01
        ADD     ER4, #1
        CMP     R4, #NDIGITS-1
        BGE     sw_last_one
        L       R0, FA+N_DIG[ER4]
        CMP     R0, #0
        BEQ     sw_zeros
        BAL     sw_out
sw_last_one:
        L       R0, FA+N_DIG+NDIGITS-1
        CMP     R0, #1
        BNE     sw_out
        BAL     sw_round
sw_nines:                               ; n.999...9
        ADD     ER4, #1
        CMP     R4, #NDIGITS
        BGE     sw_round
        L       R0, FA+N_DIG[ER4]
        CMP     R0, #9
        BEQ     sw_nines
        BAL     sw_out
sw_round:
        MOV     R0, R6
        BL      fa_round_digits
sw_out:
        POP     PC

; starts_operand: R0 = token. Z clear when it can follow an operand as an
; implied multiplication (a number, an opening parenthesis, a constant, Ans,
; a memory, a function). ×10^ starts one (1×10^n) after an operand other
; than a number: a number takes its own ×10^ part, so 2ᴇ3ᴇ4 stays an error.
starts_operand:
        PUSH    LR
        CMP     R0, #T_EXP
        BNE     so_notexp
        L       R0, P_POS
        ADD     R0, #-1                 ; an operand stands before it
        MOV     R1, #0
        L       R0, LINE[ER0]
        CMP     R0, #T_DOT
        BEQ     so_no
        CMP     R0, #T_D0
        BLT     so_yes
        CMP     R0, #T_D9+1
        BLT     so_no
        BAL     so_yes
so_notexp:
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
        CMP     R0, #T_SIN
        BLT     so_digit
        CMP     R0, #T_ABS+1
        BLT     so_yes
so_digit:
        CMP     R0, #T_D0
        BLT     so_var
        CMP     R0, #T_D9+1
        BLT     so_yes
so_var:
        PUSH    R0
        BL      var_index
        MOV     R3, R0
        POP     R0
        CMP     R3, #VAR_COUNT
        BLT     so_yes
so_no:
        MOV     R3, #0                  ; Z set
        POP     PC
so_yes:
        MOV     R3, #1                  ; Z clear
        POP     PC

p_unary:
        PUSH    LR
        BL      peek
        CMP     R0, #T_NEG
        BEQ     pu_neg
        CMP     R0, #T_SUB
        BEQ     pu_neg
        CMP     R0, #T_ADD
        BEQ     pu_plus
        BL      p_postfix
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
        CMP     R0, #T_SIN
        BLT     pp_not_fn
        CMP     R0, #T_ABS+1
        BGE     pp_not_fn
        B       pp_func
pp_not_fn:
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
        BLT     pp_var
        CMP     R0, #T_D9+1
        BGE     pp_var
pp_number:
        BL      read_number
        BL      vpush_fa
        POP     PC
pp_bad:
        B       syntax_here
pp_var:
        BL      var_index
        CMP     R0, #VAR_COUNT
        BGE     pp_bad
        BL      var_address
        BL      m_lda
        BL      advance
        BL      vpush_fa
        POP     PC
pp_paren:
        BL      advance
        BL      p_expr
        BL      p_close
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
        .db     3, 1, 4, 1, 5, 9, 2, 6, 5, 3, 5, 8, 9, 7, 9, 0, 0, 0, 0, 0
const_e:
        .db     0, 0
        .dw     0
        .db     2, 7, 1, 8, 2, 8, 1, 8, 2, 8, 4, 5, 9, 0, 5, 0, 0, 0, 0, 0

; The value stack.
vpush_fa:
        PUSH    LR
        L       ER2, VSP
        LDW     R0, R1, VSTACK_END
        CMP     ER2, ER0
        BLT     vp_room
        B       stack_error
vp_room:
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

pp_func:
        ; func( expr [)]: the function is applied where its token stands.
        L       R0, P_POS
        MOV     R1, #0
        L       R1, LINE[ER0]
        PUSH    ER0
        BL      advance
        BL      p_expr
        BL      p_close
        BL      vpop_fa
        POP     ER0
        ST      R0, OP_POS
        MOV     R0, R1
        ADD     R0, #100H-T_SIN
        MOV     R1, #0
        ADD     ER0, ER0
        L       ER2, fn_table[ER0]
        BL      fn_call
        BL      vpush_fa
        POP     PC

; fn_call: FA := the function at ER2 of FA (and FB), worked out with PFN
; digits and rounded once to NDIGITS; an overflow of that rounding is a Math
; ERROR at OP_POS like any other of the function.
fn_call:
        PUSH    LR
        MOV     R0, #PFN
        ST      R0, WPREC
        BL      ER2
        MOV     R0, #NDIGITS
        ST      R0, WPREC
        BL      fa_round_digits
        BL      math_check
        POP     PC

; p_close: past a ")", which may be left out where the line (or its
; statement part) ends.
p_close:
        PUSH    LR
        BL      peek
        CMP     R0, #T_RPAR
        BEQ     pcl_skip
        BL      at_line_end
        BEQ     pcl_done
        B       syntax_here
pcl_skip:
        BL      advance
pcl_done:
        POP     PC

; at_line_end: R0 = token; Z set when it ends the expression of the line.
at_line_end:
        CMP     R0, #T_END
        BEQ     ale_done
        CMP     R0, #T_STO
        BEQ     ale_done
        CMP     R0, #T_MPLUS
        BEQ     ale_done
        CMP     R0, #T_MMINUS
ale_done:
        RT

p_postfix:
        PUSH    LR
        BL      p_primary
pf_loop:
        BL      peek
        LDW     R2, R3, fn_sqr
        CMP     R0, #T_SQR
        BEQ     pf_unary
        LDW     R2, R3, fn_cube
        CMP     R0, #T_CUBE
        BEQ     pf_unary
        LDW     R2, R3, fn_inv
        CMP     R0, #T_INVX
        BEQ     pf_unary
        LDW     R2, R3, fn_fact
        CMP     R0, #T_FACT
        BEQ     pf_unary
        LDW     R2, R3, fn_pow
        CMP     R0, #T_POW
        BEQ     pf_binary
        LDW     R2, R3, fn_xroot
        CMP     R0, #T_XROOT
        BEQ     pf_binary
        POP     PC
pf_unary:
        L       R0, P_POS
        ST      R0, OP_POS
        PUSH    ER2
        BL      advance
        BL      vpop_fa
        POP     ER2
        BL      fn_call
        BL      vpush_fa
        BAL     pf_loop
pf_binary:
        L       R0, P_POS
        PUSH    ER0
        PUSH    ER2
        BL      advance
        BL      p_expr
        BL      p_close
        BL      vpop_fb
        BL      vpop_fa
        POP     ER2
        POP     ER0
        ST      R0, OP_POS
        BL      fn_call
        BL      vpush_fa
        BAL     pf_loop

        .align  2
fn_table:
        .dw     fn_sin, fn_cos, fn_tan, fn_asin, fn_acos, fn_atan
        .dw     fn_log, fn_ln, fn_exp10, fn_exp, fn_sqrt, fn_cbrt, fn_abs

; var_index: R0 = token. R0 = the memory it names (0 .. VAR_COUNT-1), or
; VAR_COUNT when it names none.
var_index:
        MOV     ER2, #0
vi_loop:
        L       R1, var_tokens[ER2]
        CMP     R0, R1
        BEQ     vi_found
        ADD     ER2, #1
        CMP     R2, #VAR_COUNT
        BLT     vi_loop
vi_found:
        MOV     R0, R2
        RT

; var_address: ER0 = the address of memory R0.
var_address:
        MOV     R1, #NUMSZ
        MUL     ER0, R1
        LDW     R2, R3, ST_VARS
        ADD     ER0, ER2
        RT

var_tokens:
        .db     41H, 42H, 43H, 44H, 45H, 46H, 58H, 59H, 4DH, 0
