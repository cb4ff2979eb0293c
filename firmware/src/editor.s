; The line editor and the main loop.

editor_init:
        MOV     R0, #0
        ST      R0, ED_STATE
        ST      R0, ED_LEN
        ST      R0, ED_CUR
        ST      R0, LINE
        MOV     ER0, #0
        ST      ER0, ED_VIEW
        MOV     R0, #1
        ST      R0, ED_BLINK
        MOV     R0, #0FFH
        ST      R0, ED_BROWSE
        MOV     R0, #NDIGITS
        ST      R0, WPREC
        MOV     R0, #0
        ST      R0, ED_DRAFT_ON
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
        L       R1, ED_ONTOK            ; lasts for one key
        ST      R1, ED_DELAT
        MOV     R1, #0
        ST      R1, ED_ONTOK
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
        L       R1, MENU
        BEQ     hk_no_menu
        B       hk_menu
hk_no_menu:
        L       R1, PENDING
        BEQ     hk_no_pending
        B       hk_pending
hk_no_pending:
        MOV     R4, R2
        MOV     R3, #0
        L       ER2, key_lists[ER2]
        BL      key_lookup
        MOV     R1, #0
        ST      R1, ED_SHIFT
        ST      R1, ED_ALPHA
        CMP     R0, #0FFH
        BNE     hk_act
        CMP     R4, #0
        BEQ     hk_act
        ; No meaning under the modifier: the key's own, so it is never lost.
        L       R0, LAST_KEY
        LDW     R2, R3, keys_plain
        BL      key_lookup
hk_act:
        CMP     R0, #0FFH
        BEQ     hk_done
        CMP     R0, #A_CANCEL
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
        ; Jump to the action's handler (see action_table).
        ADD     R0, #100H-A_FIRST
        MOV     R1, #0
        ADD     ER0, ER0
        L       ER0, action_table[ER0]
        B       ER0
hk_done:
        POP     PC

        .align  2
action_table:
        .dw     hk_done, hk_done, hk_up, hk_down, hk_left, hk_right, hk_del, hk_ac
        .dw     hk_eq, hk_mode, hk_sto, hk_rcl, hk_mplus, hk_mminus, hk_qr

hk_shift:
        MOV     R0, #1
        ST      R0, ED_SHIFT
        POP     PC
hk_alpha:
        MOV     R0, #1
        ST      R0, ED_ALPHA
        POP     PC

; After an error only the arrows (to the error's place), AC and QR do
; anything.
hk_error:
        CMP     R0, #A_AC
        BEQ     hk_ac
        CMP     R0, #A_QR
        BEQ     hk_qr
        CMP     R0, #A_LEFT
        BEQ     hk_goto
        CMP     R0, #A_RIGHT
        BNE     hk_done
hk_goto:
        L       R0, ERR_POS
        ST      R0, ED_CUR
        MOV     R0, #ED_EDIT
        ST      R0, ED_STATE
        MOV     R0, #1
        ST      R0, ED_ONTOK
        POP     PC

hk_ac:
        BL      editor_init
        POP     PC

hk_eq:
        BL      enter_line
        POP     PC

hk_qr:
        BL      qr_show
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

; hk_del_go_sub: removes the token before the cursor.
hk_del_go_sub:
        PUSH    LR
        PUSH    R2
        BL      del_before
        POP     R2
        POP     PC

; DEL removes the token before the cursor. After a result it only reopens
; the line, the cursor at its end; after an error's Goto, until the cursor
; moves, it takes the token the cursor stands under (first the error's).
hk_del:
        BL      leave_result
        CMP     R0, #0
        BEQ     hk_del_go
        L       R0, ED_LEN
        ST      R0, ED_CUR
        POP     PC
hk_del_go:
        L       R0, ED_DELAT
        BEQ     hk_del_before
        L       R0, ED_CUR
        L       R1, ED_LEN
        CMP     R0, R1
        BGE     hk_del_before
        ADD     R0, #1
        ST      R0, ED_CUR
        MOV     R0, #1                  ; the next DEL too, while the cursor stays
        ST      R0, ED_ONTOK
hk_del_before:
        BL      del_before
        POP     PC
del_before:
        L       R0, ED_CUR
        BEQ     db_none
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
db_none:
        RT

; Up and down walk through the kept expressions. A new line being typed
; is kept aside by the first Up, and Down past the newest brings it back.
hk_up:
        L       R0, ST_HCOUNT
        BEQ     hk_up_none
        L       R1, ED_BROWSE
        ADD     R1, #1
        CMP     R1, R0
        BGE     hk_up_none
        CMP     R1, #0
        BNE     hk_up_go                ; from a recalled line: nothing new to keep
        L       R2, ED_STATE
        CMP     R2, #ED_EDIT
        BNE     hk_up_go
        L       R2, ED_LEN
        BEQ     hk_up_go
        PUSH    R1
        BL      draft_keep
        POP     R1
hk_up_go:
        MOV     R0, R1
        BAL     hk_recall
hk_up_none:
        POP     PC
hk_down:
        L       R0, ED_BROWSE
        CMP     R0, #0FFH
        BEQ     hk_up_none
        ADD     R0, #-1
        CMP     R0, #0FFH
        BNE     hk_recall
        L       R0, ED_DRAFT_ON
        PUSH    R0
        BL      editor_init
        POP     R0
        CMP     R0, #0
        BEQ     hk_up_none
        BL      draft_back
        POP     PC

; draft_keep: DRAFT := the line. draft_back: the line := DRAFT, the cursor
; at its end.
draft_keep:
        MOV     ER0, #0
dk_copy:
        L       R2, LINE[ER0]
        ST      R2, DRAFT[ER0]
        ADD     ER0, #1
        CMP     R0, #LINESZ
        BLT     dk_copy
        MOV     R0, #1
        ST      R0, ED_DRAFT_ON
        RT
draft_back:
        MOV     ER0, #0
        MOV     R3, #0FFH               ; length: the first 0
dbk_copy:
        L       R2, DRAFT[ER0]
        ST      R2, LINE[ER0]
        CMP     R3, #0FFH
        BNE     dbk_next
        CMP     R2, #0
        BNE     dbk_next
        MOV     R3, R0
dbk_next:
        ADD     ER0, #1
        CMP     R0, #LINESZ
        BLT     dbk_copy
        ST      R3, ED_LEN
        ST      R3, ED_CUR
        MOV     R0, #0
        ST      R0, ED_DRAFT_ON
        RT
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
        BEQ     hk_from_ans
        CMP     R0, #T_SQR
        BEQ     hk_from_ans
        CMP     R0, #T_CUBE
        BEQ     hk_from_ans
        CMP     R0, #T_INVX
        BEQ     hk_from_ans
        CMP     R0, #T_FACT
        BEQ     hk_from_ans
        CMP     R0, #T_POW
        BEQ     hk_from_ans
        CMP     R0, #T_XROOT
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
        POP     PC
it_full:
        BL      flash_full
        POP     PC

; enter_line: evaluates the line; the result becomes Ans, an error is shown.
enter_line:
        PUSH    LR
        L       R0, ED_LEN
        BEQ     en_done
        BL      history_push
        MOV     R0, #0FFH
        ST      R0, ED_BROWSE
        MOV     R0, #0                  ; a line kept aside by Up is given up
        ST      R0, ED_DRAFT_ON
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
        CMP     R0, #ERR_BREAK
        BEQ     en_break
        ST      R0, ERR_KIND
        MOV     R0, #ED_ERROR
        ST      R0, ED_STATE
        POP     PC
en_break:
        MOV     R0, #ED_EDIT            ; stopped: the line again, no result
        ST      R0, ED_STATE
        L       R0, ED_LEN
        ST      R0, ED_CUR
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

; The mode menu takes every key while it is shown; modifiers do not count.
hk_menu:
        MOV     R1, #0
        ST      R1, ED_SHIFT
        ST      R1, ED_ALPHA
        LDW     R2, R3, keys_plain
        BL      key_lookup
        BL      menu_key
        POP     PC
hk_mode:
        MOV     R0, #1
        ST      R0, MENU
        POP     PC

; STO and RCL wait for a memory key (its ALPHA label, with or without
; ALPHA, which changes nothing here); any other key cancels them and then
; does what it does.
hk_pending:
        MOV     R1, #0
        ST      R1, ED_SHIFT
        ST      R1, ED_ALPHA
        CMP     R0, #KEY_ALPHA
        BNE     hk_pending_look
        POP     PC
hk_pending_look:
        LDW     R2, R3, keys_alpha
        PUSH    R0
        BL      key_lookup
        BL      var_index
        POP     R2
        CMP     R0, #VAR_COUNT
        BLT     hk_pending_var
        L       R1, PENDING
        MOV     R0, #0
        ST      R0, PENDING
        CMP     R1, #A_STO
        BNE     hk_pending_key
        BL      hk_del_go_sub           ; the arrow goes again
hk_pending_key:
        MOV     R0, R2
        LDW     R2, R3, keys_plain
        BL      key_lookup
        CMP     R0, #A_DEL              ; DEL only ends the wait
        BEQ     hk_pending_end
        B       hk_act
hk_pending_end:
        POP     PC
hk_pending_var:
        MOV     R2, R0
        MOV     R3, #0
        L       R0, var_tokens[ER2]
        L       R1, PENDING
        MOV     R2, #0
        ST      R2, PENDING
        CMP     R1, #A_STO
        BEQ     hk_sto_var
        L       R1, ED_STATE            ; RCL into a line being typed: the
        CMP     R1, #ED_EDIT            ; memory goes in at the cursor
        BNE     hk_rcl_alone
        L       R1, ED_LEN
        BEQ     hk_rcl_alone
        BL      insert_token
        POP     PC
hk_rcl_alone:
        PUSH    R0                      ; otherwise the memory alone, evaluated
        BL      editor_init
        POP     R0
        BL      insert_token
        BL      enter_line
        POP     PC
hk_sto_var:
        BL      insert_token
        BL      enter_line
        POP     PC

hk_rcl:
        MOV     R0, #A_RCL
        ST      R0, PENDING
        POP     PC
hk_sto:
        MOV     R0, #T_STO
        BL      from_ans
        MOV     R0, #A_STO
        ST      R0, PENDING
        POP     PC
hk_mplus:
        MOV     R0, #T_MPLUS
        BAL     hk_memory
hk_mminus:
        MOV     R0, #T_MMINUS
hk_memory:
        BL      from_ans
        BL      enter_line
        POP     PC

; from_ans: R0 = a token that needs a value before it and ends the line
; (STO's arrow, M+, M-), put at the line's end; after a result or on an
; empty line that value is Ans.
from_ans:
        PUSH    LR
        PUSH    R0
        L       R1, ED_STATE
        CMP     R1, #ED_RESULT
        BEQ     fan_new
        L       R1, ED_LEN
        BNE     fan_put
fan_new:
        BL      editor_init
        MOV     R0, #T_ANS
        BL      insert_token
fan_put:
        L       R0, ED_LEN
        ST      R0, ED_CUR
        POP     R0
        BL      insert_token
        POP     PC
