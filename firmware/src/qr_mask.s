; The mask: each of the eight is applied to the whole symbol (with its own
; format information) and scored by the penalty rules: 3 for a run of 5
; modules of one colour in a row or column and 1 for each module more, 3 for
; each 2x2 block of one colour, 40 for each 1011101 with 4 light modules
; before or after it in a row or column (light beyond the edge), and 10 for
; each whole 5% the share of dark modules is away from one half. The lowest
; score wins, the lower mask on a tie.
;
; qr_mask_prepare turns every module into one byte whose bit k is the
; module's colour under mask k, so the scoring reads a module with a load
; and an AND, and the chosen mask is drawn the same way.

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

; qr_mask_prepare: every module of QR_MOD := its colours under masks 0-7.
; Function modules keep their colour under every mask; data modules are
; flipped where the mask's condition holds; the format information is each
; mask's own.
qr_mask_prepare:
        PUSH    LR
        MOV     R12, #0                 ; y
        MOV     R13, #0                 ; (y mod 12) x 6: the row of cells
qmp_row:
        MOV     R8, R12
        MOV     R6, #64
        MUL     ER8, R6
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
        ADD     ER8, #1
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

; qr_choose_mask: QV_MASK := the mask with the lowest penalty.
qr_choose_mask:
        PUSH    LR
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

; QR_FINDER_CHECK miss: 40 more in ER12 when the last 15 modules in ER8
; (newest in bit 0) hold 1011101 in bits 10-4 with 4 light modules before
; it (bits 14-11) or after it (bits 3-0); otherwise on to miss. Changes R0.
        .macro  QR_FINDER_CHECK miss
        MOV     R0, R8
        AND     R0, #0F0H
        CMP     R0, #0D0H
        BNE     \miss
        MOV     R0, R9
        AND     R0, #07H
        CMP     R0, #05H
        BNE     \miss
        MOV     R0, R8
        AND     R0, #0FH
        BEQ     qfc_found\@
        MOV     R0, R9
        AND     R0, #78H
        BNE     \miss
qfc_found\@:
        ADD     ER12, #40
        .endm

; qr_penalty: R0 = mask. Returns ER0 = the symbol's penalty under it.
; Changes every register.
qr_penalty:
        PUSH    LR
        MOV     R5, #1
        SLL     R5, R0                  ; the mask's bit
        MOV     ER12, #0                ; penalty
        MOV     ER14, #0                ; dark modules, counted twice
        ; Rows, then columns.
        MOV     ER2, #0
        L       R0, QR_SEG:QV_SIZE
qpn_rows:
        PUSH    R0
        PUSH    ER2
        MOV     ER6, #1
        BL      qr_scan_line
        POP     ER2
        MOV     R0, #64
        MOV     R1, #0
        ADD     ER2, ER0
        POP     R0
        ADD     R0, #-1
        BNE     qpn_rows
        MOV     ER2, #0
        L       R0, QR_SEG:QV_SIZE
qpn_columns:
        PUSH    R0
        PUSH    ER2
        MOV     R6, #64
        MOV     R7, #0
        BL      qr_scan_line
        POP     ER2
        ADD     ER2, #1
        POP     R0
        ADD     R0, #-1
        BNE     qpn_columns
        ; 2x2 blocks of one colour.
        MOV     ER2, #0
        L       R6, QR_SEG:QV_SIZE
        MOV     R0, #65
        SUB     R0, R6
        MOV     R6, R0                  ; from a row's last block to the next row
        MOV     R7, #0
        L       R0, QR_SEG:QV_SIZE
        ADD     R0, #-1
qpn_block_row:
        L       R4, QR_SEG:QV_SIZE
        ADD     R4, #-1
qpn_block:
        L       R1, QR_SEG:QR_MOD[ER2]
        L       R8, QR_SEG:QR_MOD+1[ER2]
        XOR     R8, R1
        AND     R8, R5
        BNE     qpn_block_next
        L       R8, QR_SEG:QR_MOD+64[ER2]
        XOR     R8, R1
        AND     R8, R5
        BNE     qpn_block_next
        L       R8, QR_SEG:QR_MOD+65[ER2]
        XOR     R8, R1
        AND     R8, R5
        BNE     qpn_block_next
        ADD     ER12, #3
qpn_block_next:
        ADD     ER2, #1
        ADD     R4, #-1
        BNE     qpn_block
        ADD     ER2, ER6
        ADD     R0, #-1
        BNE     qpn_block_row
        ; The dark share: 10 for each whole 5% away from one half, that is
        ; |2 dark - all| x 10 / all.
        L       R0, QR_SEG:QV_SIZE
        MOV     R1, R0
        MUL     ER0, R1                 ; all modules
        MOV     ER2, ER14               ; twice the dark ones
        SUB     R2, R0
        SUBC    R3, R1
        BGE     qpn_positive
        MOV     ER2, ER0
        SUB     R2, R14
        SUBC    R3, R15
qpn_positive:
        MOV     ER4, ER2
        ADD     ER2, ER2
        ADD     ER2, ER2
        ADD     ER2, ER4
        ADD     ER2, ER2
qpn_share:
        CMP     ER2, ER0
        BLT     qpn_done
        SUB     R2, R0
        SUBC    R3, R1
        ADD     ER12, #10
        BAL     qpn_share
qpn_done:
        MOV     ER0, ER12
        POP     PC

; qr_scan_line: one row or column from ER2 (an offset in QR_MOD), step ER6,
; under mask bit R5: runs and finder-like patterns into ER12, dark modules
; into ER14. R1 is the colour of the run, R11 its length, ER8 the last
; modules, R10 zero.
qr_scan_line:
        L       R4, QR_SEG:QV_SIZE
        MOV     R1, #0FFH               ; no run yet
        MOV     R11, #0
        MOV     ER8, #0                 ; light before the edge
        MOV     R10, #0
qsl_module:
        L       R0, QR_SEG:QR_MOD[ER2]
        ADD     ER2, ER6
        AND     R0, R5
        CMP     R10, R0                 ; carry: dark
        ADDC    R8, R8
        ADDC    R9, R9
        CMP     R0, R1
        BNE     qsl_new_run
        ADD     R11, #1
        CMP     R11, #5
        BLT     qsl_finder
        BEQ     qsl_five
        ADD     ER12, #1
        BAL     qsl_finder
qsl_five:
        ADD     ER12, #3
        BAL     qsl_finder
qsl_new_run:
        CMP     R1, #0
        BEQ     qsl_light_run
        ADD     R14, R11                ; a dark run ended (none: R11 = 0)
        ADDC    R15, #0
qsl_light_run:
        MOV     R1, R0
        MOV     R11, #1
qsl_finder:
        QR_FINDER_CHECK qsl_next
qsl_next:
        ADD     R4, #-1
        BNE     qsl_module
        CMP     R1, #0
        BEQ     qsl_edge
        ADD     R14, R11
        ADDC    R15, #0
qsl_edge:
        ; Beyond the edge all is light: 4 more modules for the patterns.
        MOV     R4, #4
qsl_beyond:
        ADD     ER8, ER8
        QR_FINDER_CHECK qsl_beyond_next
qsl_beyond_next:
        ADD     R4, #-1
        BNE     qsl_beyond
        RT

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
