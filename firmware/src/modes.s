; The mode menu (MODE, and SETUP after SHIFT): angle unit, display format,
; and the reset of the calculator's memory to its factory state.
;
; MENU: 0 closed, 1 the menu, 2 Fix asks for decimals, 3 Sci asks for
; digits, 4 the reset asks for confirmation.

        .equ MENU_MAIN,   1
        .equ MENU_FIX,    2
        .equ MENU_SCI,    3
        .equ MENU_RESET,  4

; menu_key: R0 = what the key gives without modifier (keys_plain).
menu_key:
        PUSH    LR
        L       R1, MENU
        CMP     R0, #A_AC
        BEQ     mk_leave
        CMP     R1, #MENU_MAIN
        BEQ     mk_main
        CMP     R1, #MENU_RESET
        BEQ     mk_reset
        ; Fix or Sci: a digit (Sci 0 means 10 digits).
        CMP     R0, #T_D0
        BLT     mk_done
        CMP     R0, #T_D9+1
        BGE     mk_done
        ADD     R0, #-T_D0
        MOV     R2, #FMT_FIX
        CMP     R1, #MENU_FIX
        BEQ     mk_format
        MOV     R2, #FMT_SCI
        CMP     R0, #0
        BNE     mk_format
        MOV     R0, #SHOWN_DIGITS
mk_format:
        ST      R0, ST_DIGITS
        ST      R2, ST_FORMAT
        BAL     mk_commit
mk_main:
        CMP     R0, #A_MODE
        BEQ     mk_leave
        CMP     R0, #T_D0+4
        BEQ     mk_ask_fix
        CMP     R0, #T_D0+5
        BEQ     mk_ask_sci
        CMP     R0, #T_D0+7
        BEQ     mk_ask_reset
        CMP     R0, #T_D0+6
        BEQ     mk_norm
        ADD     R0, #-(T_D0+1)
        CMP     R0, #3                  ; 1-3: degrees, radians, grads
        BGE     mk_done
        L       R1, ST_ANGLE
        CMP     R0, R1
        BEQ     mk_leave
        ST      R0, ST_ANGLE
        ; A result shown belongs to the old unit: it goes (Ans stays, and Up
        ; brings its line back for = in the new unit).
        L       R0, ED_STATE
        CMP     R0, #ED_RESULT
        BNE     mk_commit
        BL      editor_init
        BAL     mk_commit
mk_norm:
        MOV     R0, #FMT_NORM
        ST      R0, ST_FORMAT
        MOV     R0, #0
        ST      R0, ST_DIGITS
        BAL     mk_commit
mk_ask_fix:
        MOV     R0, #MENU_FIX
        BAL     mk_page
mk_ask_sci:
        MOV     R0, #MENU_SCI
        BAL     mk_page
mk_ask_reset:
        MOV     R0, #MENU_RESET
mk_page:
        ST      R0, MENU
        POP     PC
mk_reset:
        CMP     R0, #A_EQ
        BNE     mk_done
        BL      state_fresh
        BL      editor_init
        BL      show_reset_done
        BAL     mk_leave
mk_commit:
        BL      state_commit
mk_leave:
        MOV     R0, #0
        ST      R0, MENU
mk_done:
        POP     PC

; show_reset_done: says so for about a second (the host's timer wait).
show_reset_done:
        PUSH    LR
        BL      lcd_clear
        BL      draw_indicators
        MOV     R0, #MSG_RESET_ALL
        MOV     R2, #12
        MOV     R3, #14
        BL      draw_msg
        MOV     R0, #MSG_DONE
        MOV     R2, #12
        MOV     R3, #32
        BL      draw_msg
        MOV     R0, #SVC_REPAINT
        BL      svc_call
        LDW     R0, R1, 8000            ; 0.125 ms each
        ST      ER0, TIMER0
        MOV     R0, #SVC_TIMER
        BL      svc_call
        POP     PC

; draw_menu: the page MENU shows.
draw_menu:
        PUSH    LR
        L       R0, MENU
        CMP     R0, #MENU_FIX
        BEQ     dm_fix
        CMP     R0, #MENU_SCI
        BEQ     dm_sci
        CMP     R0, #MENU_RESET
        BEQ     dm_reset
        MOV     R0, #MSG_MENU_ANGLE
        MOV     R2, #0
        MOV     R3, #INPUT_Y
        BL      draw_msg
        MOV     R0, #MSG_MENU_FORMAT
        MOV     R2, #0
        MOV     R3, #14
        BL      draw_msg
        MOV     R0, #MSG_MENU_RESET
        MOV     R2, #0
        MOV     R3, #32
        BL      draw_msg
        POP     PC
dm_fix:
        MOV     R0, #MSG_ASK_FIX
        BAL     dm_ask
dm_sci:
        MOV     R0, #MSG_ASK_SCI
dm_ask:
        MOV     R2, #0
        MOV     R3, #INPUT_Y
        BL      draw_msg
        POP     PC
dm_reset:
        MOV     R0, #MSG_ASK_RESET
        MOV     R2, #0
        MOV     R3, #INPUT_Y
        BL      draw_msg
        MOV     R0, #MSG_YES
        MOV     R2, #12
        MOV     R3, #32
        BL      draw_msg
        MOV     R0, #MSG_CANCEL
        MOV     R2, #12
        MOV     R3, #42
        BL      draw_msg
        POP     PC
