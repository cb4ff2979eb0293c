; The QR symbol's modules at QR_MOD (row y at QR_MOD + QR_LINE y, module x
; in byte x; qr_set keeps the columns too, as lines after the rows, for the
; mask's scoring): the function patterns, the format and version
; information, and the codewords' bits in their zigzag.

; qr_matrix: QR_MOD := the symbol before masking: function modules QM_LIGHT
; or QM_DARK, the format's QM_FORMAT, data modules 0 (light) or 1 (dark).
qr_matrix:
        PUSH    LR
        ; All free, and light around the lines.
        LEA     QR_LINES
        MOV     ER0, #0
        MOV     ER2, #0
        L       R4, QR_SEG:QV_SIZE
        MOV     R6, #2*QR_LINE/4
        MUL     ER4, R6
qmx_clear:
        ST      XR0, QR_SEG:[EA+]
        ADD     ER4, #-1
        BNE     qmx_clear
        BL      qr_timing
        ; The three finder patterns with their separators.
        MOV     R0, #3
        MOV     R1, #3
        BL      qr_finder
        L       R0, QR_SEG:QV_SIZE
        ADD     R0, #-4
        MOV     R1, #3
        BL      qr_finder
        L       R1, QR_SEG:QV_SIZE
        ADD     R1, #-4
        MOV     R0, #3
        BL      qr_finder
        BL      qr_alignments
        MOV     ER0, #0                 ; the format's places, kept free
        MOV     R2, #QM_FORMAT
qmx_format:
        ST      R2, QR_SEG:QV_FBITS[ER0]
        ADD     R0, #1
        CMP     R0, #15
        BNE     qmx_format
        BL      qr_place_format
        L       R1, QR_SEG:QV_SIZE      ; the dark module
        ADD     R1, #-8
        MOV     R0, #8
        MOV     R2, #QM_DARK
        BL      qr_set
        L       R0, QR_SEG:QV_VERSION
        CMP     R0, #7
        BLT     qmx_data
        BL      qr_version_info
qmx_data:
        BL      qr_place_data
        POP     PC

; qr_set: module (R0, R1) := R2, in its row and in its column (line
; QV_SIZE + R0, place R1). Changes ER4, R6.
qr_set:
        MOV     R4, R1
        MOV     R6, #QR_LINE
        MUL     ER4, R6
        OR      R4, R0
        ST      R2, QR_SEG:QR_MOD[ER4]
        L       R4, QR_SEG:QV_SIZE
        ADD     R4, R0
        MUL     ER4, R6
        OR      R4, R1
        ST      R2, QR_SEG:QR_MOD[ER4]
        RT

; qr_timing: row 6 and column 6 alternate, dark at even positions (the
; finder patterns cover their ends).
qr_timing:
        PUSH    LR
        MOV     R8, #0
qtm_loop:
        MOV     R2, #QM_DARK
        TB      R8.0
        BEQ     qtm_set
        MOV     R2, #QM_LIGHT
qtm_set:
        MOV     R0, R8
        MOV     R1, #6
        BL      qr_set
        MOV     R0, #6
        MOV     R1, R8
        BL      qr_set
        ADD     R8, #1
        L       R0, QR_SEG:QV_SIZE
        CMP     R8, R0
        BNE     qtm_loop
        POP     PC

; qr_finder: a finder pattern centred at (R0, R1) with its light
; separator: rings at distance 0-4 dark, dark, light, dark, light.
qr_finder:
        MOV     R2, #4
        LDW     R10, R11, qr_finder_rings
        B       qr_rings

; qr_alignments: an alignment pattern (rings dark, light, dark) at every
; pair of the kind's centre positions but the three the finders hold.
qr_alignments:
        PUSH    LR
        MOV     R12, #0                 ; i
qal_row:
        MOV     R13, #0                 ; j
qal_column:
        L       R0, QR_SEG:QV_NALIGN
        ADD     R0, #-1                 ; the last index
        MOV     R1, R12
        OR      R1, R13
        BEQ     qal_next                ; (first, first)
        CMP     R12, #0
        BNE     qal_not_top
        CMP     R13, R0
        BEQ     qal_next                ; (first, last)
qal_not_top:
        CMP     R13, #0
        BNE     qal_draw
        CMP     R12, R0
        BEQ     qal_next                ; (last, first)
qal_draw:
        MOV     R4, R13
        MOV     R5, #0
        L       R0, QR_SEG:QV_ALIGN[ER4]
        MOV     R4, R12
        L       R1, QR_SEG:QV_ALIGN[ER4]
        MOV     R2, #2
        LDW     R10, R11, qr_align_rings
        BL      qr_rings
qal_next:
        ADD     R13, #1
        L       R0, QR_SEG:QV_NALIGN
        CMP     R13, R0
        BNE     qal_column
        ADD     R12, #1
        CMP     R12, R0
        BNE     qal_row
        POP     PC

; qr_rings: square rings around (R0, R1) out to distance R2, the module at
; distance d being byte d of the table at ER10; modules off the symbol are
; left out.
qr_rings:
        PUSH    LR
        MOV     R14, R0                 ; centre
        MOV     R15, R1
        MOV     R9, R2                  ; radius
        MOV     R8, #0
        SUB     R8, R2                  ; dy
qrg_row:
        MOV     R7, #0
        SUB     R7, R9                  ; dx
qrg_module:
        ; d := max(|dx|, |dy|)
        MOV     R0, R7
        BPS     qrg_dx
        NEG     R0
qrg_dx:
        MOV     R1, R8
        BPS     qrg_dy
        NEG     R1
qrg_dy:
        CMP     R0, R1
        BGE     qrg_max
        MOV     R0, R1
qrg_max:
        MOV     R2, R0
        MOV     R3, #0
        ADD     ER2, ER10
        L       R2, [ER2]
        MOV     R0, R14
        ADD     R0, R7
        MOV     R1, R15
        ADD     R1, R8
        L       R3, QR_SEG:QV_SIZE      ; off the symbol: unsigned beyond it
        CMP     R0, R3
        BGE     qrg_next
        CMP     R1, R3
        BGE     qrg_next
        BL      qr_set
qrg_next:
        ADD     R7, #1
        CMP     R7, R9
        BLES    qrg_module
        ADD     R8, #1
        CMP     R8, R9
        BLES    qrg_row
        POP     PC

; qr_version_info: the version's 18 bits (6 of version, 12 of BCH code with
; generator 1F25H), bit i at (size-11 + i mod 3, i div 3) and mirrored.
qr_version_info:
        PUSH    LR
        L       R0, QR_SEG:QV_VERSION
        BL      qr_version_bits
        MOV     R10, R0                 ; bits 0-15, then 16-17 in R2
        MOV     R11, R1
        MOV     R12, R2
        MOV     R13, #0                 ; i
        MOV     R14, #0                 ; i mod 3
        MOV     R15, #0                 ; i div 3
qvi_bit:
        MOV     R2, #QM_LIGHT
        TB      R10.0
        BEQ     qvi_set
        MOV     R2, #QM_DARK
qvi_set:
        SRLC    R10, #1
        SRLC    R11, #1
        SRL     R12, #1
        L       R0, QR_SEG:QV_SIZE
        ADD     R0, #-11
        ADD     R0, R14
        MOV     R1, R15
        BL      qr_set
        MOV     R3, R0
        MOV     R0, R1
        MOV     R1, R3
        BL      qr_set
        ADD     R14, #1
        CMP     R14, #3
        BNE     qvi_next
        MOV     R14, #0
        ADD     R15, #1
qvi_next:
        ADD     R13, #1
        CMP     R13, #18
        BNE     qvi_bit
        POP     PC

; qr_version_bits: R0 = version. Returns its 18-bit version information in
; ER0 (bits 0-15) and R2 (bits 16-17).
qr_version_bits:
        MOV     R8, R0
        MOV     ER0, #0
        MOV     R0, R8
        MOV     R3, #12
qvb_step:
        ; rem := rem x 2, less the generator when bit 12 comes out set
        ADD     ER0, ER0
        TB      R1.4
        BEQ     qvb_next
        XOR     R0, #25H
        XOR     R1, #1FH
qvb_next:
        ADD     R3, #-1
        BNE     qvb_step
        ; version above the 12 remainder bits
        MOV     R2, R8
        SLL     R2, #4
        OR      R1, R2
        MOV     R2, R8
        SRL     R2, #4
        RT

; qr_format_bits: R0 = mask (level L). Returns ER0 = its 15-bit format
; information: 5 data bits (level 01, mask), 10 of BCH code with generator
; 537H, the whole XORed with 5412H.
qr_format_bits:
        OR      R0, #08H                ; level L
        MOV     R8, R0
        MOV     R1, #0
        MOV     R3, #10
qfb_step:
        ADD     ER0, ER0
        TB      R1.2
        BEQ     qfb_next
        XOR     R0, #37H
        XOR     R1, #05H
qfb_next:
        ADD     R3, #-1
        BNE     qfb_step
        SLL     R8, #2                  ; data above the 10 code bits
        OR      R1, R8
        XOR     R0, #12H
        XOR     R1, #54H
        RT

; qr_place_format: byte i of QV_FBITS to both places of format bit i.
qr_place_format:
        PUSH    LR
        MOV     R12, #0                 ; i
qpf_bit:
        MOV     R4, R12
        MOV     R5, #0
        L       R2, QR_SEG:QV_FBITS[ER4]
        ; Beside the top-left finder: (8, 0-5), (8, 7), (8, 8), (7, 8),
        ; then (5-0, 8).
        MOV     R0, #8
        MOV     R1, R12
        CMP     R12, #6
        BLT     qpf_first
        ADD     R1, #1
        CMP     R12, #8
        BLT     qpf_first
        MOV     R0, #14
        SUB     R0, R12
        MOV     R1, #8
        CMP     R12, #8
        BNE     qpf_first
        MOV     R0, #7
qpf_first:
        BL      qr_set
        ; Beside the other two: (size-1-i, 8) for i < 8, else (8, size-15+i).
        L       R3, QR_SEG:QV_SIZE
        CMP     R12, #8
        BGE     qpf_lower
        MOV     R0, R3
        ADD     R0, #-1
        SUB     R0, R12
        MOV     R1, #8
        BAL     qpf_second
qpf_lower:
        MOV     R1, R3
        ADD     R1, #-15
        ADD     R1, R12
        MOV     R0, #8
qpf_second:
        BL      qr_set
        ADD     R12, #1
        CMP     R12, #15
        BNE     qpf_bit
        POP     PC

; qr_place_data: the bits of QR_CW, most significant first, into the free
; modules: column pairs from the right, up and down by turns, column 6
; (the timing pattern) skipped. Modules left over stay light.
qr_place_data:
        PUSH    LR
        LDW     R8, R9, QR_CW
        MOV     R10, #0                 ; bits of the codeword left
        L       R0, QR_SEG:QV_BLOCKS
        L       R1, QR_SEG:QV_DPB
        L       R2, QR_SEG:QV_EPB
        ADD     R1, R2
        MUL     ER0, R1
        MOV     ER12, ER0               ; codewords left
        L       R14, QR_SEG:QV_SIZE
        ADD     R14, #-1                ; right column of the pair
qpd_pair:
        CMP     R14, #6
        BNE     qpd_go
        MOV     R14, #5
qpd_go:
        MOV     R15, #0                 ; vert
qpd_row:
        ; upward when ((right + 1) and 2) = 0
        MOV     R1, R15
        MOV     R0, R14
        ADD     R0, #1
        TB      R0.1
        BNE     qpd_down
        L       R1, QR_SEG:QV_SIZE
        ADD     R1, #-1
        SUB     R1, R15
qpd_down:
        MOV     R0, R14
        BL      qpd_module
        MOV     R0, R14
        ADD     R0, #-1
        BL      qpd_module
        ADD     R15, #1
        L       R0, QR_SEG:QV_SIZE
        CMP     R15, R0
        BNE     qpd_row
        ADD     R14, #-2
        BGTS    qpd_pair
        POP     PC

; qpd_module: module (R0, R1): when free, the next bit. Keeps R0, R1.
qpd_module:
        MOV     R4, R1
        MOV     R6, #QR_LINE
        MUL     ER4, R6
        OR      R4, R0
        L       R2, QR_SEG:QR_MOD[ER4]
        BNE     qpm_done
        CMP     R10, #0
        BNE     qpm_bit
        MOV     ER2, ER12               ; a new codeword, or the remainder
        BEQ     qpm_done
        ADD     ER12, #-1
        L       R11, QR_SEG:[ER8]
        ADD     ER8, #1
        MOV     R10, #8
qpm_bit:
        ADD     R10, #-1
        SLL     R11, #1
        BGE     qpm_done                ; no carry: a light module
        MOV     R2, #1
        ST      R2, QR_SEG:QR_MOD[ER4]
qpm_done:
        RT

qr_finder_rings:
        .db     QM_DARK, QM_DARK, QM_LIGHT, QM_DARK, QM_LIGHT
qr_align_rings:
        .db     QM_DARK, QM_LIGHT, QM_DARK
        .align  2
