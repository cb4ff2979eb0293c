; Kept state: signature and checksum, so a restored RAM is trusted only whole.

; state_validate: keeps the kept state when it is intact, else starts afresh.
state_validate:
        PUSH    LR
        L       R0, ST_SIG
        CMP     R0, #4BH                ; "KV77"
        BNE     sv_fresh
        L       R0, ST_SIG+1
        CMP     R0, #56H
        BNE     sv_fresh
        L       R0, ST_SIG+2
        CMP     R0, #37H
        BNE     sv_fresh
        L       R0, ST_SIG+3
        CMP     R0, #37H
        BNE     sv_fresh
        L       R0, ST_VERSION
        CMP     R0, #STATE_VERSION
        BNE     sv_fresh
        BL      state_sum
        L       ER2, ST_SUM
        CMP     ER0, ER2
        BNE     sv_fresh
        ; Values a damaged but well-summed RAM could still carry are bounded.
        L       R0, ST_HCOUNT
        CMP     R0, #HIST_N+1
        BGE     sv_fresh
        L       R0, ST_HHEAD
        CMP     R0, #HIST_N
        BGE     sv_fresh
        L       R0, ST_ANGLE
        CMP     R0, #3
        BGE     sv_fresh
        L       R0, ST_FORMAT
        CMP     R0, #FMT_SCI+1
        BGE     sv_fresh
        L       R0, ST_DIGITS
        CMP     R0, #SHOWN_DIGITS+1
        BGE     sv_fresh
        POP     PC
sv_fresh:
        BL      state_fresh
        POP     PC

; state_fresh: the factory state: Ans and memories 0, no history, degrees,
; normal display.
state_fresh:
        PUSH    LR
        LDW     R0, R1, ST_SIG
        LDW     R2, R3, ST_END-ST_SIG
        BL      mem_zero
        MOV     R0, #4BH
        ST      R0, ST_SIG
        MOV     R0, #56H
        ST      R0, ST_SIG+1
        MOV     R0, #37H
        ST      R0, ST_SIG+2
        ST      R0, ST_SIG+3
        MOV     R0, #STATE_VERSION
        ST      R0, ST_VERSION
        BL      state_commit
        POP     PC

; state_commit: seals the kept state after a change.
state_commit:
        PUSH    LR
        BL      state_sum
        ST      ER0, ST_SUM
        POP     PC

; state_sum: ER0 = seeded 16-bit sum of the kept state's body.
state_sum:
        MOV     R0, #5AH
        MOV     R1, #0A5H
        LEA     ST_BODY
        LDW     R4, R5, ST_BODY_LEN
ss_loop:
        L       R2, [EA+]
        ADD     R0, R2
        ADDC    R1, #0
        ADD     ER4, #-1
        BNE     ss_loop
        RT
