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
        BL      state_sum
        L       ER2, ST_SUM
        CMP     ER0, ER2
        BNE     sv_fresh
        L       R0, ST_VERSION
        CMP     R0, #STATE_VERSION
        BEQ     sv_current
        CMP     R0, #2
        BNE     sv_fresh
        BL      state_from_v2
sv_current:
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
        BL      kept_numbers_check
        POP     PC
sv_fresh:
        BL      state_fresh
        POP     PC

; state_from_v2: the memories of layout 2 were numbers of 20 bytes (15
; digits and a spare byte); they move to their places of NUMSZ bytes, with
; the new digit places 0, and the state is sealed as the current layout.
        .equ V2_NUMSZ,    20
state_from_v2:
        PUSH    LR
        ; Byte k of memory i goes from i x 20 + k to i x NUMSZ + k, the last
        ; byte first: a byte is written no lower than where it was read, so
        ; nothing not yet moved is overwritten.
        MOV     R8, #VAR_COUNT-1        ; i
fv_number:
        MOV     R0, R8
        MOV     R1, #V2_NUMSZ
        MUL     ER0, R1
        LDW     R2, R3, ST_VARS
        ADD     ER0, ER2                ; from
        MOV     R2, R8
        MOV     R3, #NUMSZ
        MUL     ER2, R3
        LDW     R4, R5, ST_VARS
        ADD     ER2, ER4                ; to
        MOV     R9, #V2_NUMSZ
fv_byte:
        ADD     R9, #-1
        MOV     R4, R9
        MOV     R5, #0
        ADD     ER4, ER0
        L       R6, [ER4]
        MOV     R4, R9
        MOV     R5, #0
        ADD     ER4, ER2
        ST      R6, [ER4]
        CMP     R9, #0
        BNE     fv_byte
        ; The new places of this number: 0.
        MOV     ER0, ER2
        ADD     ER0, #V2_NUMSZ
        MOV     ER2, #NUMSZ-V2_NUMSZ
        BL      mem_zero
        ADD     R8, #-1
        BPS     fv_number
        ; Ans keeps its place; its new places too are 0.
        LDW     R0, R1, ST_ANS+V2_NUMSZ
        MOV     ER2, #NUMSZ-V2_NUMSZ
        BL      mem_zero
        MOV     R0, #STATE_VERSION
        ST      R0, ST_VERSION
        BL      state_commit
        POP     PC

; kept_numbers_check: Ans and every memory that is no well-formed number
; become 0 (the others stay), and the state is sealed again if one did.
kept_numbers_check:
        PUSH    LR
        MOV     R8, #0                  ; numbers rebuilt
        LDW     R0, R1, ST_ANS
        BL      kn_one
        LDW     R0, R1, ST_VARS
        MOV     R9, #VAR_COUNT
kn_vars:
        PUSH    ER0
        BL      kn_one
        POP     ER0
        ADD     ER0, #NUMSZ
        ADD     R9, #-1
        BNE     kn_vars
        CMP     R8, #0
        BEQ     kn_done
        BL      state_commit
kn_done:
        POP     PC

; kn_one: the number at ER0 becomes 0 unless well formed; R8 counts it.
kn_one:
        PUSH    LR
        BL      num_well_formed
        BEQ     ko_done
        ADD     R8, #1
        BL      num_zero
ko_done:
        POP     PC

; num_well_formed: ER0 = a number (kept). Z set when it is one the arithmetic
; can take: sign 0 or 1, NDIGITS digits 0-9 and no more, the first not 0 and
; the exponent within -99..99, or else all 0 (sign and exponent too). Keeps
; ER0, R8, R9.
num_well_formed:
        L       R2, N_SIGN[ER0]
        CMP     R2, #2
        BGE     nw_bad
        LEA     N_DIG[ER0]
        MOV     R3, #NDIGITS
        MOV     R6, #0                  ; all digits or-ed
nw_digit:
        L       R2, [EA+]
        CMP     R2, #10
        BGE     nw_bad
        OR      R6, R2
        ADD     R3, #-1
        BNE     nw_digit
        MOV     R3, #NMAX-NDIGITS
nw_beyond:
        L       R2, [EA+]
        BNE     nw_bad
        ADD     R3, #-1
        BNE     nw_beyond
        L       ER4, N_EXP[ER0]
        CMP     R6, #0
        BNE     nw_nonzero
        L       R2, N_SIGN[ER0]
        OR      R2, R4
        OR      R2, R5
        BNE     nw_bad
        RT                              ; Z set
nw_nonzero:
        L       R2, N_DIG[ER0]
        BEQ     nw_bad
        MOV     R2, #99
        MOV     R3, #0
        CMP     ER4, ER2
        BGTS    nw_bad
        MOV     R2, #9DH                ; -99
        MOV     R3, #0FFH
        CMP     ER4, ER2
        BLTS    nw_bad
        MOV     R2, #0                  ; Z set
        RT
nw_bad:
        MOV     R2, #1                  ; Z clear
        RT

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
