; The mask: each of the eight is applied to the whole symbol (with its own
; format information) and scored by the penalty rules: 3 for a run of 5
; modules of one colour in a row or column and 1 for each module more, 3 for
; each 2x2 block of one colour, 40 for each 1011101 with 4 light modules
; before or after it in a row or column (light beyond the edge), and 10 for
; each whole 5% the share of dark modules is away from one half. The lowest
; score wins, the lower mask on a tie.
;
; qr_mask_prepare turns every module into one byte whose bit k is the
; module's colour under mask k. The eight masks are then scored together,
; bit by bit: each module, block and line adds the events it holds (dark,
; mixed, a run's penalty, a pattern's 40) to a histogram indexed by the byte
; of the masks they hold under, and the histograms are summed bit by bit at
; the end. The chosen mask is drawn from the same bytes.

; Bit k: the condition of mask k at column col, row row (both modulo the
; masks' common period, 6 and 12), as the standard gives them.
        .macro  QR_MASK_CELL col, row
        .db     (((\col+\row)%2==0)<<0) | ((\row%2==0)<<1) | ((\col%3==0)<<2) | (((\col+\row)%3==0)<<3) | ((((\row/2)+(\col/3))%2==0)<<4) | (((((\col*\row)%2)+((\col*\row)%3))==0)<<5) | ((((((\col*\row)%2)+((\col*\row)%3))%2)==0)<<6) | ((((((\col+\row)%2)+((\col*\row)%3))%2)==0)<<7)
        .endm
        .macro  QR_MASK_ROW row
        QR_MASK_CELL 0, \row
        QR_MASK_CELL 1, \row
        QR_MASK_CELL 2, \row
        QR_MASK_CELL 3, \row
        QR_MASK_CELL 4, \row
        QR_MASK_CELL 5, \row
        .endm

; qr_mask_prepare: every module := its colours under masks 0-7, in its row
; and its column. Function modules keep their colour under every mask; data
; modules are flipped where the mask's condition holds; the format
; information is each mask's own.
qr_mask_prepare:
        PUSH    LR
        MOV     R12, #0                 ; y
        MOV     R13, #0                 ; (y mod 12) x 6: the row of cells
qmp_row:
        MOV     R8, R12
        MOV     R6, #QR_LINE
        MOV     R7, #0
        MUL     ER8, R6                 ; the row
        L       R10, QR_SEG:QV_SIZE
        MUL     ER10, R6
        OR      R10, R12                ; the column of x = 0, place y
        MOV     R14, #0                 ; x mod 6
        L       R15, QR_SEG:QV_SIZE
qmp_module:
        L       R0, QR_SEG:QR_MOD[ER8]
        BPS     qmp_data
        MOV     R1, #0                  ; a function module (the format's: later)
        CMP     R0, #QM_DARK
        BNE     qmp_store
        MOV     R1, #0FFH
        BAL     qmp_store
qmp_data:
        MOV     R1, #0
        CMP     R0, #0
        BEQ     qmp_cell
        MOV     R1, #0FFH
qmp_cell:
        MOV     R2, R13
        ADD     R2, R14
        MOV     R3, #0
        L       R2, qr_mask_cells[ER2]
        XOR     R1, R2
qmp_store:
        ST      R1, QR_SEG:QR_MOD[ER8]
        ST      R1, QR_SEG:QR_MOD[ER10]
        ADD     ER8, #1
        ADD     ER10, ER6
        ADD     R14, #1
        CMP     R14, #6
        BNE     qmp_next
        MOV     R14, #0
qmp_next:
        ADD     R15, #-1
        BNE     qmp_module
        ADD     R13, #6
        CMP     R13, #72
        BNE     qmp_next_row
        MOV     R13, #0
qmp_next_row:
        ADD     R12, #1
        L       R0, QR_SEG:QV_SIZE
        CMP     R12, R0
        BNE     qmp_row
        BL      qr_format_masks
        BL      qr_place_format
        POP     PC

; qr_choose_mask: QV_MASK := the mask with the lowest penalty.
qr_choose_mask:
        PUSH    LR
        LEA     QR_HDARK                ; the histograms empty
        MOV     ER0, #0
        MOV     ER2, #0
        LDW     R4, R5, 3*512/4
qcm_clear:
        ST      XR0, QR_SEG:[EA+]
        ADD     ER4, #-1
        BNE     qcm_clear
        BL      qr_modules_count
        BL      qr_blocks_count
        BL      qr_lines_count
        LDW     R0, R1, QR_HDARK
        LDW     R2, R3, QV_DARK
        BL      qr_bit_sums
        LDW     R0, R1, QR_HMIXED
        LDW     R2, R3, QV_MIXED
        BL      qr_bit_sums
        LDW     R0, R1, QR_HLINES
        LDW     R2, R3, QV_LINES
        BL      qr_bit_sums
        MOV     ER0, #-1
        ST      ER0, QR_SEG:QV_BEST
        MOV     R0, #0
qcm_mask:
        PUSH    R0
        BL      qr_penalty
        POP     R2
        L       ER4, QR_SEG:QV_BEST
        CMP     ER0, ER4
        BGE     qcm_next
        ST      ER0, QR_SEG:QV_BEST
        ST      R2, QR_SEG:QV_MASK
qcm_next:
        MOV     R0, R2
        ADD     R0, #1
        CMP     R0, #8
        BNE     qcm_mask
        POP     PC

; qr_penalty: R0 = mask. Returns ER0 = the symbol's penalty under it, from
; the sums of the histograms.
qr_penalty:
        MOV     R2, R0
        MOV     R3, #0
        ADD     ER2, ER2
        L       ER12, QR_SEG:QV_LINES[ER2]
        ; 2x2 blocks of one colour: 3 each.
        L       R0, QR_SEG:QV_SIZE
        ADD     R0, #-1
        MOV     R1, R0
        MUL     ER0, R1
        L       ER4, QR_SEG:QV_MIXED[ER2]
        SUB     R0, R4
        SUBC    R1, R5
        ADD     ER12, ER0
        ADD     ER12, ER0
        ADD     ER12, ER0
        ; The dark share: 10 for each whole 5% away from one half, that is
        ; |2 dark - all| x 10 / all.
        L       R0, QR_SEG:QV_SIZE
        MOV     R1, R0
        MUL     ER0, R1                 ; all modules
        L       ER4, QR_SEG:QV_DARK[ER2]
        ADD     ER4, ER4
        SUB     R4, R0
        SUBC    R5, R1
        BGE     qpn_positive
        L       ER4, QR_SEG:QV_DARK[ER2]
        ADD     ER4, ER4
        MOV     ER2, ER0
        SUB     R2, R4
        SUBC    R3, R5
        MOV     ER4, ER2
qpn_positive:
        MOV     ER2, ER4
        ADD     ER4, ER4
        ADD     ER4, ER4
        ADD     ER4, ER2
        ADD     ER4, ER4                ; x 10
qpn_share:
        CMP     ER4, ER0
        BLT     qpn_done
        SUB     R4, R0
        SUBC    R5, R1
        ADD     ER12, #10
        BAL     qpn_share
qpn_done:
        MOV     ER0, ER12
        RT

; QR_ADD_TO table, weight: table[R10] += weight (a histogram of words in
; QR_SEG). Changes ER12, ER14.
        .macro  QR_ADD_TO table, weight
        MOV     R14, R10
        MOV     R15, #0
        ADD     ER14, ER14
        L       ER12, QR_SEG:\table[ER14]
        ADD     ER12, #\weight
        ST      ER12, QR_SEG:\table[ER14]
        .endm

; qr_modules_count: QR_HDARK[v] := the modules whose byte is v.
qr_modules_count:
        MOV     ER8, #0                 ; the row
        L       R4, QR_SEG:QV_SIZE
qmc_row:
        L       R5, QR_SEG:QV_SIZE
        MOV     ER6, ER8
qmc_module:
        L       R10, QR_SEG:QR_MOD[ER6]
        ADD     ER6, #1
        QR_ADD_TO QR_HDARK, 1
        ADD     R5, #-1
        BNE     qmc_module
        MOV     R0, #QR_LINE
        MOV     R1, #0
        ADD     ER8, ER0
        ADD     R4, #-1
        BNE     qmc_row
        RT

; qr_blocks_count: QR_HMIXED[t] := the 2x2 blocks whose four modules are not
; of one colour exactly under the masks of the bits set in t.
qr_blocks_count:
        MOV     ER8, #0                 ; the block's top-left module
        L       R10, QR_SEG:QV_SIZE
        MOV     R0, #QR_LINE+1
        SUB     R0, R10
        MOV     R2, R0                  ; from a row's last block to the next row
        MOV     R3, #0
        PUSH    ER2
        L       R12, QR_SEG:QV_SIZE
        ADD     R12, #-1                ; rows of blocks
qbc_row:
        L       R0, QR_SEG:QR_MOD[ER8]  ; a, top left
        L       R1, QR_SEG:QR_MOD+QR_LINE[ER8]
        XOR     R1, R0                  ; a differs from the one below
        L       R13, QR_SEG:QV_SIZE
        ADD     R13, #-1
qbc_block:
        L       R2, QR_SEG:QR_MOD+1[ER8]            ; b, top right
        L       R3, QR_SEG:QR_MOD+QR_LINE+1[ER8]    ; d, below it
        ADD     ER8, #1
        XOR     R3, R2
        MOV     R4, R0
        XOR     R4, R2
        OR      R4, R1
        OR      R4, R3                  ; a-b, a-c, b-d
        MOV     R5, #0
        ADD     ER4, ER4
        L       ER6, QR_SEG:QR_HMIXED[ER4]
        ADD     ER6, #1
        ST      ER6, QR_SEG:QR_HMIXED[ER4]
        MOV     R0, R2
        MOV     R1, R3
        ADD     R13, #-1
        BNE     qbc_block
        POP     ER2
        ADD     ER8, ER2
        PUSH    ER2
        ADD     R12, #-1
        BNE     qbc_row
        POP     ER2
        RT

; Finder-like patterns, for all masks at once: R10 := the masks under which
; module -i of the line (the one at ER8 is 0, R0; the one before it R1) has
; the colour wanted, or on to miss when there are none. Light bytes lie
; around every line, so the edges need no care.
        .macro  QR_DARK_AT offset, miss
        L       R11, QR_SEG:-\offset[ER8]
        AND     R10, R11
        BEQ     \miss
        .endm
        .macro  QR_LIGHT_AT offset, miss
        L       R11, QR_SEG:-\offset[ER8]
        XOR     R11, #0FFH
        AND     R10, R11
        BEQ     \miss
        .endm

; QR_AFTER_CASE miss: 1011101 then 4 light modules, ending here, and not 4
; light ones before it too (that one counts where the pattern ends).
        .macro  QR_AFTER_CASE miss
        MOV     R10, R0
        OR      R10, R1
        XOR     R10, #0FFH
        BEQ     \miss
        QR_LIGHT_AT 2, \miss
        QR_LIGHT_AT 3, \miss
        QR_DARK_AT 4, \miss
        QR_LIGHT_AT 5, \miss
        QR_DARK_AT 6, \miss
        QR_DARK_AT 7, \miss
        QR_DARK_AT 8, \miss
        QR_LIGHT_AT 9, \miss
        QR_DARK_AT 10, \miss
        L       R11, QR_SEG:-11[ER8]
        L       R12, QR_SEG:-12[ER8]
        OR      R11, R12
        L       R12, QR_SEG:-13[ER8]
        OR      R11, R12
        L       R12, QR_SEG:-14[ER8]
        OR      R11, R12
        AND     R10, R11
        BEQ     \miss
        QR_ADD_TO QR_HLINES, 40
        .endm

; qr_lines_count: QR_HLINES[v] += the penalty of the runs and finder-like
; patterns of every row and column that count exactly under the masks of
; the bits set in v. A run is counted as it grows, in bit planes for all
; masks: R2 and R3 its length less 1 up to 4, R6 set once it reaches 5.
qr_lines_count:
        PUSH    LR
        LDW     R8, R9, QR_MOD
        L       R5, QR_SEG:QV_SIZE
        ADD     R5, R5                  ; rows and columns
qlc_line:
        PUSH    ER8
        PUSH    R5
        L       R4, QR_SEG:QV_SIZE
        MOV     R2, #0
        MOV     R3, #0
        MOV     R6, #0
        L       R0, QR_SEG:[ER8]
        MOV     R1, R0                  ; the first module starts a run under
        XOR     R1, #0FFH               ; every mask
        BAL     qlc_have
qlc_module:
        L       R0, QR_SEG:[ER8]
qlc_have:
        MOV     R7, R0
        XOR     R7, R1
        XOR     R7, #0FFH               ; the same colour as the one before
        ; 1011101 ending here with 4 light modules before it.
        MOV     R10, R1
        XOR     R10, #0FFH
        AND     R10, R0
        BEQ     qlc_after
        QR_DARK_AT 2, qlc_after
        QR_DARK_AT 3, qlc_after
        QR_DARK_AT 4, qlc_after
        QR_LIGHT_AT 5, qlc_after
        QR_DARK_AT 6, qlc_after
        QR_LIGHT_AT 7, qlc_after
        QR_LIGHT_AT 8, qlc_after
        QR_LIGHT_AT 9, qlc_after
        QR_LIGHT_AT 10, qlc_after
        QR_ADD_TO QR_HLINES, 40
qlc_after:
        QR_AFTER_CASE qlc_runs
qlc_runs:
        ; A run of 5 under the masks in R11 (+3), of 6 or more in R6 (+1).
        MOV     R11, R2
        AND     R11, R3
        AND     R11, R7
        XOR     R3, R2
        AND     R3, R7
        OR      R2, R6
        XOR     R2, #0FFH
        AND     R2, R7
        AND     R6, R7
        BEQ     qlc_five
        MOV     R10, R6
        QR_ADD_TO QR_HLINES, 1
qlc_five:
        MOV     R10, R11
        CMP     R10, #0
        BEQ     qlc_next
        QR_ADD_TO QR_HLINES, 3
        OR      R6, R10                 ; 5 or more from now on
qlc_next:
        MOV     R1, R0
        ADD     ER8, #1
        ADD     R4, #-1
        BEQ     qlc_edge
        B       qlc_module
qlc_edge:
        ; Beyond the edge: 4 light modules, for patterns that end there.
        MOV     R4, #4
qlc_beyond:
        L       R0, QR_SEG:[ER8]
        QR_AFTER_CASE qlc_beyond_next
qlc_beyond_next:
        MOV     R1, R0
        ADD     ER8, #1
        ADD     R4, #-1
        BNE     qlc_beyond
        POP     R5
        POP     ER8
        MOV     R0, #QR_LINE
        MOV     R1, #0
        ADD     ER8, ER0
        ADD     R5, #-1
        BEQ     qlc_done
        B       qlc_line
qlc_done:
        POP     PC

; qr_bit_sums: ER0 = a histogram of 256 words, ER2 = 8 words (both in
; QR_SEG). Word k := the sum of the counts of the values with bit k set.
qr_bit_sums:
        MOV     ER4, ER0
        MOV     ER10, ER2
        MOV     ER0, #0
        MOV     R6, #8
qbs_clear:
        ST      ER0, QR_SEG:[ER2]
        ADD     ER2, #2
        ADD     R6, #-1
        BNE     qbs_clear
        MOV     R6, #0                  ; the value
qbs_value:
        L       ER8, QR_SEG:[ER4]
        ADD     ER4, #2
        MOV     ER8, ER8
        BEQ     qbs_next
        MOV     R7, R6
        MOV     ER2, ER10
qbs_bit:
        SRL     R7, #1
        BGE     qbs_clear_bit           ; no carry: bit clear
        L       ER0, QR_SEG:[ER2]
        ADD     ER0, ER8
        ST      ER0, QR_SEG:[ER2]
qbs_clear_bit:
        ADD     ER2, #2
        CMP     R7, #0
        BNE     qbs_bit
qbs_next:
        ADD     R6, #1
        BNE     qbs_value
        RT

; qr_format_masks: QV_FBITS[i] := bit i of the format information of every
; mask, mask k's in bit k.
qr_format_masks:
        PUSH    LR
        MOV     R12, #0
qfm_mask:
        MOV     R0, R12
        BL      qr_format_bits
        MOV     R4, R12
        MOV     R5, #0
        ADD     ER4, ER4
        ST      ER0, QR_SEG:QV_FMT[ER4]
        ADD     R12, #1
        CMP     R12, #8
        BNE     qfm_mask
        MOV     R12, #0                 ; i
qfm_bit:
        MOV     R2, #0
        MOV     R13, #7                 ; k, from 7 down
qfm_k:
        MOV     R4, R13
        MOV     R5, #0
        ADD     ER4, ER4
        L       ER0, QR_SEG:QV_FMT[ER4]
        MOV     R3, R0
        AND     R3, #1
        SRLC    R0, #1
        SRL     R1, #1
        ST      ER0, QR_SEG:QV_FMT[ER4]
        SLL     R2, #1
        OR      R2, R3
        ADD     R13, #-1
        BPS     qfm_k
        MOV     R4, R12
        MOV     R5, #0
        ST      R2, QR_SEG:QV_FBITS[ER4]
        ADD     R12, #1
        CMP     R12, #15
        BNE     qfm_bit
        POP     PC

        .align  2
qr_mask_cells:
        QR_MASK_ROW 0
        QR_MASK_ROW 1
        QR_MASK_ROW 2
        QR_MASK_ROW 3
        QR_MASK_ROW 4
        QR_MASK_ROW 5
        QR_MASK_ROW 6
        QR_MASK_ROW 7
        QR_MASK_ROW 8
        QR_MASK_ROW 9
        QR_MASK_ROW 10
        QR_MASK_ROW 11
