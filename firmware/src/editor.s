; The line editor and the main loop.

editor_init:
        MOV     R0, #0
        ST      R0, ED_STATE
        ST      R0, ED_LEN
        ST      R0, ED_CUR
        ST      R0, ED_VIEW
        ST      R0, LINE
        MOV     R0, #1
        ST      R0, ED_BLINK
        MOV     R0, #0FFH
        ST      R0, ED_BROWSE
        RT

; The main loop: draw, wait for a key, act on it. No key within the wait
; blinks the cursor.
calc_main:
        BL      screen_draw
        BL      key_wait
        CMP     R0, #0FFH
        BEQ     cm_blink
        ST      R0, LAST_KEY
        BL      handle_key
        MOV     R0, #1
        ST      R0, ED_BLINK
        BAL     calc_main
cm_blink:
        L       R0, ED_BLINK
        XOR     R0, #1
        ST      R0, ED_BLINK
        BAL     calc_main

; handle_key: R0 = key code.
handle_key:
        PUSH    LR
        ; The list follows the modifier; a modifier lasts for one key.
        MOV     R2, #0
        L       R1, ED_SHIFT
        BEQ     hk_noshift
        MOV     R2, #2
hk_noshift:
        L       R1, ED_ALPHA
        BEQ     hk_noalpha
        MOV     R2, #4
hk_noalpha:
        MOV     R3, #0
        L       ER2, key_lists[ER2]
        BL      key_lookup
        MOV     R1, #0
        ST      R1, ED_SHIFT
        ST      R1, ED_ALPHA
        CMP     R0, #0FFH
        BEQ     hk_done
        CMP     R0, #A_SHIFT
        BEQ     hk_shift
        CMP     R0, #A_ALPHA
        BEQ     hk_alpha
        MOV     R1, R0
        L       R2, ED_STATE
        CMP     R2, #ED_ERROR
        BEQ     hk_error
        CMP     R0, #A_FIRST
        BGE     hk_action
        B       hk_token
hk_action:
        CMP     R0, #A_AC
        BEQ     hk_ac
        CMP     R0, #A_EQ
        BEQ     hk_eq
        CMP     R0, #A_LEFT
        BEQ     hk_left
        CMP     R0, #A_RIGHT
        BEQ     hk_right
        CMP     R0, #A_DEL
        BEQ     hk_del
        CMP     R0, #A_UP
        BEQ     hk_up
        CMP     R0, #A_DOWN
        BEQ     hk_down
hk_done:
        POP     PC
hk_shift:
        MOV     R0, #1
        ST      R0, ED_SHIFT
        POP     PC
hk_alpha:
        MOV     R0, #1
        ST      R0, ED_ALPHA
        POP     PC

; After an error only the arrows (to the error's place) and AC do anything.
hk_error:
        CMP     R0, #A_AC
        BEQ     hk_ac
        CMP     R0, #A_LEFT
        BEQ     hk_goto
        CMP     R0, #A_RIGHT
        BNE     hk_done
hk_goto:
        L       R0, ERR_POS
        ST      R0, ED_CUR
        MOV     R0, #ED_EDIT
        ST      R0, ED_STATE
        POP     PC

hk_ac:
        BL      editor_init
        POP     PC

hk_eq:
        BL      enter_line
        POP     PC

; Left and right wrap around the line; after a result they reopen it.
hk_left:
        BL      leave_result
        CMP     R0, #0
        BNE     hk_left_end
        L       R0, ED_CUR
        BEQ     hk_left_end
        ADD     R0, #-1
        ST      R0, ED_CUR
        POP     PC
hk_left_end:
        L       R0, ED_LEN
        ST      R0, ED_CUR
        POP     PC

hk_right:
        BL      leave_result
        CMP     R0, #0
        BNE     hk_right_start
        L       R0, ED_CUR
        L       R1, ED_LEN
        CMP     R0, R1
        BGE     hk_right_start
        ADD     R0, #1
        ST      R0, ED_CUR
        POP     PC
hk_right_start:
        MOV     R0, #0
        ST      R0, ED_CUR
        POP     PC

; DEL removes the token before the cursor (after a result: the last one).
hk_del:
        BL      leave_result
        CMP     R0, #0
        BEQ     hk_del_go
        L       R0, ED_LEN
        ST      R0, ED_CUR
hk_del_go:
        L       R0, ED_CUR
        BEQ     hk_done
        ADD     R0, #-1
        ST      R0, ED_CUR
        MOV     R1, #0
hk_del_move:
        L       R2, LINE+1[ER0]
        ST      R2, LINE[ER0]
        BEQ     hk_del_end
        ADD     ER0, #1
        BAL     hk_del_move
hk_del_end:
        L       R0, ED_LEN
        ADD     R0, #-1
        ST      R0, ED_LEN
        POP     PC

; Up and down walk through the kept expressions.
hk_up:
        L       R0, ST_HCOUNT
        BEQ     hk_done
        L       R1, ED_BROWSE
        ADD     R1, #1
        CMP     R1, R0
        BGE     hk_done
        MOV     R0, R1
        BAL     hk_recall
hk_down:
        L       R0, ED_BROWSE
        CMP     R0, #0FFH
        BEQ     hk_done
        ADD     R0, #-1
        CMP     R0, #0FFH
        BNE     hk_recall
        BL      editor_init
        POP     PC
hk_recall:
        ST      R0, ED_BROWSE
        BL      history_load
        MOV     R0, #ED_EDIT
        ST      R0, ED_STATE
        POP     PC

; A token: after a result an operator goes on from Ans, anything else starts
; a new expression.
hk_token:
        L       R2, ED_STATE
        CMP     R2, #ED_RESULT
        BNE     hk_insert
        PUSH    R0
        BL      editor_init
        POP     R0
        CMP     R0, #T_ADD
        BEQ     hk_from_ans
        CMP     R0, #T_SUB
        BEQ     hk_from_ans
        CMP     R0, #T_MUL
        BEQ     hk_from_ans
        CMP     R0, #T_DIV
        BNE     hk_insert
hk_from_ans:
        PUSH    R0
        MOV     R0, #T_ANS
        BL      insert_token
        POP     R0
hk_insert:
        BL      insert_token
        POP     PC

; leave_result: back to editing. R0 = 1 when a result (or recall) was shown.
leave_result:
        L       R0, ED_STATE
        CMP     R0, #ED_RESULT
        BNE     lr_no
        MOV     R0, #ED_EDIT
        ST      R0, ED_STATE
        MOV     R0, #1
        RT
lr_no:
        MOV     R0, #0
        RT

; insert_token: R0 = token, put before the cursor when there is room.
insert_token:
        PUSH    LR
        MOV     R8, R0
        MOV     R0, #ED_EDIT
        ST      R0, ED_STATE
        L       R0, ED_LEN
        CMP     R0, #MAXTOK
        BGE     it_full
        PUSH    R8
        BL      expand_line
        POP     R8
        L       R0, ED_CHARS
        CMP     R0, #CHARS_MAX-3
        BGE     it_full
        ; Shift the tail right by one, from the 0 after the last token.
        L       R0, ED_LEN
        MOV     R1, #0
        L       R2, ED_CUR
it_move:
        L       R3, LINE[ER0]
        ST      R3, LINE+1[ER0]
        CMP     R0, R2
        BEQ     it_put
        ADD     ER0, #-1
        BAL     it_move
it_put:
        ST      R8, LINE[ER0]
        L       R0, ED_LEN
        ADD     R0, #1
        ST      R0, ED_LEN
        L       R0, ED_CUR
        ADD     R0, #1
        ST      R0, ED_CUR
it_full:
        POP     PC

; enter_line: evaluates the line; the result becomes Ans, an error is shown.
enter_line:
        PUSH    LR
        L       R0, ED_LEN
        BEQ     en_done
        BL      history_push
        MOV     R0, #0FFH
        ST      R0, ED_BROWSE
        BL      evaluate
        CMP     R0, #0
        BNE     en_error
        LDW     R0, R1, FA              ; Ans := FA
        LDW     R2, R3, ST_ANS
        BL      num_copy
        BL      state_commit
        MOV     R0, #ED_RESULT
        ST      R0, ED_STATE
en_done:
        POP     PC
en_error:
        ST      R0, ERR_KIND
        MOV     R0, #ED_ERROR
        ST      R0, ED_STATE
        POP     PC

; num_copy: NUMSZ bytes from ER0 to ER2.
num_copy:
        MOV     R4, #NUMSZ
ncp_loop:
        L       R5, [ER0]
        ST      R5, [ER2]
        ADD     ER0, #1
        ADD     ER2, #1
        ADD     R4, #-1
        BNE     ncp_loop
        RT
