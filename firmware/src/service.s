; Services of the host: a code stored at the mailbox, answered by an interrupt.

; svc_call: R0 = service code. Returns R0 = ANSWER_KEY or ANSWER_DONE.
; The host serves the request during the store and raises the answering
; interrupt before the next instruction; standby covers a slower host.
svc_call:
        MOV     R1, #0
        ST      R1, IRQ_FLAG
        ST      R0, MBOX_SEG:MBOX_CMD
sc_wait:
        L       R0, IRQ_FLAG
        BNE     sc_done
        MOV     R1, #1
        ST      R1, SBYCON
        BAL     sc_wait
sc_done:
        RT

; key_wait: waits for one key (about half a second at most).
; Returns R0 = key code (row * 8 + column), or 0FFH when none came.
key_wait:
        PUSH    LR
        MOV     R0, #SVC_KEY_WAIT
        BL      svc_call
        CMP     R0, #ANSWER_KEY
        BNE     kw_none
        L       R0, MBOX_SEG:MBOX_KEY0
        ST      R0, KEY_RAW0
        L       R0, MBOX_SEG:MBOX_KEY1
        ST      R0, KEY_RAW1
        BL      bit_index               ; row
        CMP     R0, #8
        BGE     kw_none
        MOV     R8, R0
        SLL     R8, #3
        L       R0, KEY_RAW0
        BL      bit_index               ; column
        CMP     R0, #8
        BGE     kw_none
        ADD     R0, R8
        POP     PC
kw_none:
        MOV     R0, #0FFH
        POP     PC

; bit_index: R0 = a byte with one bit set. Returns R0 = its number, or 8.
bit_index:
        MOV     R1, #0
        CMP     R0, #0
        BEQ     bi_none
bi_loop:
        TB      R0.0
        BNE     bi_done
        SRL     R0, #1
        ADD     R1, #1
        CMP     R1, #8
        BNE     bi_loop
bi_none:
        MOV     R1, #8
bi_done:
        MOV     R0, R1
        RT

; busy_poll: tells the host we are computing; Z clear (R0 = 1) when the
; user pressed the break key.
busy_poll:
        PUSH    LR
        MOV     R0, #SVC_BUSY_POLL
        BL      svc_call
        L       R0, MBOX_SEG:MBOX_CMD
        POP     PC
