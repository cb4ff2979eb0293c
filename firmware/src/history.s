; The last HIST_N expressions entered, newest in slot ST_HHEAD, kept in RAM.

; hist_slot: R0 = age (0 newest). Returns ER0 = address of the slot.
hist_slot:
        L       R1, ST_HHEAD
        SUB     R1, R0
        AND     R1, #HIST_N-1
        MOV     R0, R1
        MOV     R2, #LINESZ
        MUL     ER0, R2
        LEA     ST_HIST[ER0]
        RT

; history_push: keeps the current line as the newest entry.
history_push:
        PUSH    LR
        L       R0, ST_HHEAD
        ADD     R0, #1
        AND     R0, #HIST_N-1
        ST      R0, ST_HHEAD
        L       R0, ST_HCOUNT
        CMP     R0, #HIST_N
        BGE     hp_full
        ADD     R0, #1
        ST      R0, ST_HCOUNT
hp_full:
        MOV     R0, #0
        BL      hist_slot
        MOV     ER0, #0
hp_copy:
        L       R2, LINE[ER0]
        ST      R2, [EA+]
        ADD     ER0, #1
        CMP     R0, #LINESZ
        BLT     hp_copy
        BL      state_commit
        POP     PC

; history_load: the entry of age ED_BROWSE becomes the line, cursor at its end.
history_load:
        PUSH    LR
        L       R0, ED_BROWSE
        BL      hist_slot
        MOV     ER0, #0
hl_copy:
        L       R2, [EA+]
        ST      R2, LINE[ER0]
        ADD     ER0, #1
        CMP     R0, #LINESZ
        BLT     hl_copy
        ; The kept line ends with a 0 somewhere before LINESZ; find it.
        MOV     R0, #0
        ST      R0, LINE+LINESZ-1
        MOV     ER0, #0
hl_len:
        L       R2, LINE[ER0]
        BEQ     hl_end
        ADD     ER0, #1
        BAL     hl_len
hl_end:
        ST      R0, ED_LEN
        ST      R0, ED_CUR
        MOV     ER0, #0
        ST      ER0, ED_VIEW
        POP     PC
