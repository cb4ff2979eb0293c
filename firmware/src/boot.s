; Reset, interrupt entries and the start of the calculator.

reset:
        DI
        MOV     PSW, #0
        BL      state_validate          ; a restored RAM survives our own resets
        L       R0, START_REG
        BNE     reset_warm
        ; Cold start (first reset after power-on): nothing of the work area
        ; is worth keeping; the same holds for warm starts, so both go on.
reset_warm:
        MOV     R0, #1
        ST      R0, START_REG
        BL      work_init
        MOV     R0, #0
        ST      R0, IRQ0
        MOV     R0, #IE0_SERVICE
        ST      R0, IE0
        EI
        B       calc_main

; BRK outside a handler restarts the calculator like the reset key.
brk_entry:
        MOV     PSW, #0
        B       reset

; Clears the work area and sets up the editor.
work_init:
        PUSH    LR
        LDW     R0, R1, WORK
        LDW     R2, R3, WORK_LEN
        BL      mem_zero
        BL      editor_init
        POP     PC

; mem_zero: ER0 = address, ER2 = byte count (not 0).
mem_zero:
        MOV     R4, #0
mz_loop:
        ST      R4, [ER0]
        ADD     ER0, #1
        ADD     ER2, #-1
        BNE     mz_loop
        RT

; The two service interrupts only say which one came; svc_call waits for it.
int_key:
        PUSH    R0
        MOV     R0, #ANSWER_KEY
        ST      R0, IRQ_FLAG
        POP     R0
        RTI

int_done:
        PUSH    R0
        MOV     R0, #ANSWER_DONE
        ST      R0, IRQ_FLAG
        POP     R0
        RTI

int_ignore:
        RTI
