; The calculator's screen: input line, result or error, indicators.

screen_draw:
        PUSH    LR
        BL      lcd_clear
        BL      expand_line
        BL      draw_indicators
        L       R0, MENU
        BEQ     sd_editor
        BL      draw_menu
        POP     PC
sd_editor:
        L       R0, ED_STATE
        CMP     R0, #ED_ERROR
        BEQ     sd_error
        BL      draw_input_line
        L       R0, ED_STATE
        CMP     R0, #ED_RESULT
        BNE     sd_done
        BL      draw_result
sd_done:
        L       R0, PENDING             ; RCL waits for its memory key
        CMP     R0, #A_RCL
        BNE     sd_out
        MOV     R0, #MSG_RCL
        MOV     R2, #0
        MOV     R3, #32
        BL      draw_msg
sd_out:
        POP     PC
sd_error:
        L       R0, ERR_KIND
        ADD     R0, #-1
        MOV     R2, #12
        MOV     R3, #14
        BL      draw_msg
        MOV     R0, #MSG_CANCEL
        MOV     R2, #12
        MOV     R3, #32
        BL      draw_msg
        MOV     R0, #MSG_GOTO
        MOV     R2, #12
        MOV     R3, #42
        BL      draw_msg
        POP     PC

; expand_line: CHARS := the line's glyph codes; ED_CHARS := their count;
; ED_CURCH := the character where the cursor stands; ED_VIEW follows the cursor.
expand_line:
        MOV     ER0, #0                 ; token index
        MOV     ER2, #0                 ; character index
el_loop:
        L       R4, ED_CUR
        CMP     R0, R4
        BNE     el_notcur
        ST      ER2, ED_CURCH
el_notcur:
        L       R4, LINE[ER0]
        BEQ     el_end
        ADD     ER0, #1
        CMP     R4, #T_MULTI
        BGE     el_multi
        ST      R4, CHARS[ER2]
        ADD     ER2, #1
        BAL     el_loop
el_multi:
        CMP     R4, #T_LASTMULTI+1
        BLT     el_known
        MOV     R4, #3FH                ; a token this firmware does not know: "?"
        ST      R4, CHARS[ER2]
        ADD     ER2, #1
        BAL     el_loop
el_known:
        ADD     R4, #100H-T_MULTI
        MOV     R5, #0
        ADD     ER4, ER4
        L       ER4, token_names[ER4]
el_name:
        L       R6, [ER4]
        BEQ     el_loop
        ST      R6, CHARS[ER2]
        ADD     ER2, #1
        ADD     ER4, #1
        BAL     el_name
el_end:
        MOV     R4, #0
        ST      R4, CHARS[ER2]
        ST      ER2, ED_CHARS
        ; Scroll so the cursor's cell is shown, and no cell is wasted at the end.
        L       ER0, ED_VIEW
        L       ER4, ED_CURCH
        CMP     ER4, ER0
        BGE     el_v1
        MOV     ER0, ER4
el_v1:
        MOV     ER6, ER0
        ADD     ER6, #INPUT_CELLS-1
        CMP     ER4, ER6
        BLE     el_v2
        MOV     ER0, ER4
        ADD     ER0, #-(INPUT_CELLS-1)
el_v2:
        MOV     ER6, ER2                ; total
        ADD     ER6, #-(INPUT_CELLS-1)
        BGES    el_v3
        MOV     ER6, #0
el_v3:
        CMP     ER0, ER6
        BLE     el_v4
        MOV     ER0, ER6
el_v4:
        ST      ER0, ED_VIEW
        RT

; draw_input_line: the cells of the line from ED_VIEW on, and the cursor.
draw_input_line:
        PUSH    LR
        L       ER0, ED_VIEW
        LEA     CHARS[ER0]
        MOV     R2, #0
        MOV     R3, #INPUT_Y
dil_loop:
        L       R0, [EA+]
        BEQ     dil_cursor
        PUSH    EA
        PUSH    XR0
        BL      draw_small
        POP     XR0
        POP     EA
        ADD     R2, #6
        CMP     R2, #INPUT_CELLS*6
        BLT     dil_loop
dil_cursor:
        L       R0, ED_STATE
        CMP     R0, #ED_EDIT
        BNE     dil_done
        L       R0, ED_BLINK
        BEQ     dil_done
        L       R2, ED_CURCH
        L       R0, ED_VIEW
        SUB     R2, R0
        MOV     R0, #6
        MUL     ER2, R0
        LEA     cursor_glyph
        MOV     R3, #CURSOR_Y
        MOV     R4, #1
        BL      blit_rows
dil_done:
        POP     PC

; draw_indicators: row 0 from the editor's and the kept state.
draw_indicators:
        L       R0, ED_SHIFT
        ST      R0, IND_S
        L       R0, ED_ALPHA
        L       R1, PENDING             ; STO and RCL read the ALPHA labels
        OR      R0, R1
        BEQ     di_alpha
        MOV     R0, #1
di_alpha:
        ST      R0, IND_A
        MOV     R0, #0
        ST      R0, IND_FIX
        ST      R0, IND_SCI
        L       R0, ST_VARS+VAR_M*NUMSZ+N_DIG
        BEQ     di_m
        MOV     R0, #1                  ; M is not 0
di_m:
        ST      R0, IND_M
        MOV     R1, #1
        L       R0, ST_FORMAT
        CMP     R0, #FMT_FIX
        BNE     di_notfix
        ST      R1, IND_FIX
di_notfix:
        CMP     R0, #FMT_SCI
        BNE     di_notsci
        ST      R1, IND_SCI
di_notsci:
        MOV     R0, #0
        ST      R0, IND_D
        ST      R0, IND_R
        ST      R0, IND_G
        MOV     R1, #1
        L       R0, ST_ANGLE
        BNE     di_notdeg
        ST      R1, IND_D
di_notdeg:
        CMP     R0, #1
        BNE     di_notrad
        ST      R1, IND_R
di_notrad:
        CMP     R0, #2
        BNE     di_notgra
        ST      R1, IND_G
di_notgra:
        ; Scroll arrows: text hidden on the left, or on the right.
        MOV     R2, #0
        MOV     R3, #0
        L       R0, ED_STATE
        CMP     R0, #ED_ERROR
        BEQ     di_arrows
        L       ER0, ED_VIEW
        BEQ     di_left
        MOV     R2, #1
di_left:
        L       ER0, ED_CHARS
        L       ER4, ED_VIEW
        ADD     ER4, #INPUT_CELLS
        CMP     ER0, ER4
        BLE     di_arrows
        MOV     R3, #1
di_arrows:
        ST      R2, IND_LEFT
        ST      R3, IND_RIGHT
di_updown:
        ; Up: an older expression can be recalled. Down: one is being shown.
        MOV     R2, #0
        L       R0, ST_HCOUNT
        BEQ     di_up
        L       R1, ED_BROWSE
        ADD     R1, #1
        CMP     R1, R0
        BGE     di_up
        MOV     R2, #1
di_up:
        ST      R2, IND_UP
        MOV     R2, #0
        L       R0, ED_BROWSE
        CMP     R0, #0FFH
        BEQ     di_down
        MOV     R2, #1
di_down:
        ST      R2, IND_DOWN
        RT

; draw_result: the number in ST_ANS, right-aligned in the large font, its
; exponent (if any) raised, in the small font.
draw_result:
        PUSH    LR
        LDW     R0, R1, ST_ANS          ; FA := Ans
        LDW     R2, R3, FA
        BL      num_copy
        BL      format_number
        LDW     R0, R1, RESBUF
        BL      str_len
        MOV     R2, #8
        MUL     ER0, R2
        PUSH    ER0
        LDW     R0, R1, EXPBUF
        BL      str_len
        MOV     R2, #6
        MUL     ER0, R2
        POP     ER2
        ADD     ER0, ER2                ; width in dots
        MOV     R2, #192
        SUB     R2, R0
        ADD     R2, #2                  ; the last glyph's own blank columns
        L       R0, EXPBUF
        BEQ     dr_place
        ADD     R2, #-1
dr_place:
        MOV     R3, #RESULT_Y
        LDW     R0, R1, RESBUF
        MOV     R4, #1
        BL      draw_text
        MOV     R3, #EXPONENT_Y
        LDW     R0, R1, EXPBUF
        MOV     R4, #0
        BL      draw_text
        POP     PC

; flash_full: a key the full line refuses. The cursor's cell shows dark for
; a moment (a timer wait of the host), then the main loop draws as before.
flash_full:
        PUSH    LR
        MOV     R0, #0
        ST      R0, ED_BLINK
        BL      screen_draw
        L       R2, ED_CURCH
        L       R0, ED_VIEW
        SUB     R2, R0
        MOV     R0, #6
        MUL     ER2, R0
        LEA     block_glyph
        MOV     R3, #INPUT_Y
        MOV     R4, #9
        BL      blit_rows
        MOV     R0, #SVC_REPAINT
        BL      svc_call
        LDW     R0, R1, 1600            ; 0.2 s
        ST      ER0, TIMER0
        MOV     R0, #SVC_TIMER
        BL      svc_call
        POP     PC

cursor_glyph:
        .db     0F8H
block_glyph:
        .db     0F8H, 0F8H, 0F8H, 0F8H, 0F8H, 0F8H, 0F8H, 0F8H, 0F8H
        .align  2

        .equ MSG_MATH,    0
        .equ MSG_CANCEL,  3
        .equ MSG_GOTO,    4
        .equ MSG_MENU_ANGLE, 5
        .equ MSG_MENU_FORMAT, 6
        .equ MSG_MENU_RESET, 7
        .equ MSG_ASK_FIX, 8
        .equ MSG_ASK_SCI, 9
        .equ MSG_ASK_RESET, 10
        .equ MSG_YES,     11
        .equ MSG_RESET_ALL, 12
        .equ MSG_DONE,    13
        .equ MSG_RCL,     14

msg_table:
        .dw     str_math, str_syntax, str_stack, str_cancel, str_goto
        .dw     str_menu_angle, str_menu_format, str_menu_reset
        .dw     str_ask_fix, str_ask_sci, str_ask_reset, str_yes
        .dw     str_reset_all, str_done, str_rcl

; Names of the tokens from T_MULTI on, in token order.
token_names:
        .dw     str_ans, str_sin, str_cos, str_tan, str_asin, str_acos, str_atan
        .dw     str_log, str_ln, str_exp10, str_expe, str_sqrt, str_cbrt, str_abs
        .dw     str_pow, str_xroot, str_invx, str_mplus, str_mminus

str_math:
        .db     4DH, 61H, 74H, 68H, 20H, 45H, 52H, 52H, 4FH, 52H, 0            ; Math ERROR
str_syntax:
        .db     53H, 79H, 6EH, 74H, 61H, 78H, 20H, 45H, 52H, 52H, 4FH, 52H, 0  ; Syntax ERROR
str_stack:
        .db     53H, 74H, 61H, 63H, 6BH, 20H, 45H, 52H, 52H, 4FH, 52H, 0       ; Stack ERROR
str_cancel:
        .db     5BH, 41H, 43H, 5DH, 20H, 20H, 3AH, 43H, 61H, 6EH, 63H, 65H, 6CH, 0  ; [AC]  :Cancel
str_goto:
        .db     5BH, G_LEFT, 5DH, 5BH, G_RIGHT, 5DH, 3AH, 47H, 6FH, 74H, 6FH, 0    ; [<][>]:Goto
str_ans:
        .db     41H, 6EH, 73H, 0                                               ; Ans
str_sin:
        .asciz  "sin("
str_cos:
        .asciz  "cos("
str_tan:
        .asciz  "tan("
str_asin:
        .db     "sin", G_NEG, G_ONE, "(", 0
str_acos:
        .db     "cos", G_NEG, G_ONE, "(", 0
str_atan:
        .db     "tan", G_NEG, G_ONE, "(", 0
str_log:
        .asciz  "log("
str_ln:
        .asciz  "ln("
str_exp10:
        .asciz  "10^("
str_expe:
        .asciz  "e^("
str_sqrt:
        .db     G_ROOT, "(", 0
str_cbrt:
        .db     G_CUBE, G_ROOT, "(", 0
str_abs:
        .asciz  "Abs("
str_pow:
        .asciz  "^("
str_xroot:
        .db     G_X, G_ROOT, "(", 0
str_invx:
        .db     G_NEG, G_ONE, 0
str_mplus:
        .asciz  "M+"
str_mminus:
        .asciz  "M-"
str_menu_angle:
        .asciz  "1:Deg 2:Rad 3:Gra"
str_menu_format:
        .asciz  "4:Fix 5:Sci 6:Norm"
str_menu_reset:
        .asciz  "7:Reset All"
str_ask_fix:
        .asciz  "Fix 0-9?"
str_ask_sci:
        .asciz  "Sci 0-9?"
str_ask_reset:
        .asciz  "Reset All?"
str_yes:
        .asciz  "[=]   :Yes"
str_reset_all:
        .asciz  "Reset All"
str_done:
        .asciz  "Done"
str_rcl:
        .asciz  "RCL"
        .align  2
