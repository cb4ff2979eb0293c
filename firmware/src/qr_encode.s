; The QR code's codewords: the link in byte mode, Reed-Solomon error
; correction over GF(256) (x^8 + x^4 + x^3 + x^2 + 1, generator roots
; alpha^0 .. alpha^(e-1)) block by block, and the blocks interleaved.

; The two kinds at level L (see qr.inc for their fields).
qr_kinds:
        .db     3, 29, 1, 55, 15, 8, 2, SVC_QR_SMALL, 2, 6, 22, 0
        .db     11, 61, 4, 81, 20, 16, 1, SVC_QR_LARGE, 3, 6, 30, 54

; qr_select_kind: R0 = 0 small, 1 large: its record to QV_KIND.
qr_select_kind:
        MOV     R1, #QR_KIND_LEN
        MUL     ER0, R1
        MOV     ER2, #0
qsk_copy:
        L       R4, qr_kinds[ER0]
        ST      R4, QR_SEG:QV_KIND[ER2]
        ADD     ER0, #1
        ADD     ER2, #1
        CMP     R2, #QR_KIND_LEN
        BNE     qsk_copy
        RT

; qr_codewords: QR_CW := the symbol's codewords for the link at QR_TEXT.
qr_codewords:
        PUSH    LR
        BL      qr_gf_init
        BL      qr_data_codewords
        L       R0, QR_SEG:QV_EPB
        BL      qr_generator
        ; Each block's error correction, into QR_ECC.
        LDW     R8, R9, QR_DATA
        LEA     QR_ECC
        L       R0, QR_SEG:QV_BLOCKS
qcw_block:
        PUSH    R0
        BL      qr_rs_block
        POP     R0
        ADD     R0, #-1
        BNE     qcw_block
        ; Interleave: the i-th data codeword of every block, for each i; then
        ; the error-correction codewords the same way.
        LDW     R8, R9, QR_CW
        LDW     R0, R1, QR_DATA
        L       R2, QR_SEG:QV_DPB
        BL      qr_interleave
        LDW     R0, R1, QR_ECC
        L       R2, QR_SEG:QV_EPB
        BL      qr_interleave
        POP     PC

; qr_interleave: ER0 = blocks of R2 codewords each, QV_BLOCKS of them, to
; ER8 column by column. Returns ER8 past the last one written.
qr_interleave:
        MOV     R3, #0                  ; i
qil_column:
        MOV     R4, R3
        MOV     R5, #0
        ADD     ER4, ER0                ; block 0, codeword i
        L       R6, QR_SEG:QV_BLOCKS
qil_block:
        L       R7, QR_SEG:[ER4]
        ST      R7, QR_SEG:[ER8]
        ADD     ER8, #1
        ADD     R4, R2                  ; the next block
        ADDC    R5, #0
        ADD     R6, #-1
        BNE     qil_block
        ADD     R3, #1
        CMP     R3, R2
        BNE     qil_column
        RT

; qr_data_codewords: QR_DATA := mode 0100, the byte count (QV_CBITS bits),
; the link's bytes, the terminator 0000, then the pad codewords 0ECH, 11H
; up to the data capacity. Mode and count take 12 or 20 bits, so every byte
; straddles two codewords: R10 carries the low half of the last one.
qr_data_codewords:
        PUSH    LR
        LDW     R8, R9, QR_DATA
        MOV     R10, #4                 ; byte mode
        L       ER0, QR_SEG:QV_LEN
        L       R2, QR_SEG:QV_CBITS
        CMP     R2, #16
        BNE     qdc_count
        PUSH    R0
        MOV     R0, R1
        BL      qdc_put
        POP     R0
qdc_count:
        BL      qdc_put
        LDW     R6, R7, QR_TEXT
        L       ER4, QR_SEG:QV_LEN
qdc_text:
        L       R0, QR_SEG:[ER6]
        ADD     ER6, #1
        BL      qdc_put
        ADD     ER4, #-1
        BNE     qdc_text
        MOV     R0, R10                 ; the last half and the terminator
        SLL     R0, #4
        ST      R0, QR_SEG:[ER8]
        ADD     ER8, #1
        ; Pad codewords up to QV_BLOCKS x QV_DPB.
        L       R0, QR_SEG:QV_BLOCKS
        L       R1, QR_SEG:QV_DPB
        MUL     ER0, R1
        LDW     R2, R3, QR_DATA
        ADD     ER0, ER2
        MOV     R2, #0ECH
qdc_pad:
        CMP     ER8, ER0
        BGE     qdc_done
        ST      R2, QR_SEG:[ER8]
        ADD     ER8, #1
        XOR     R2, #0ECH ^ 11H         ; 0ECH and 11H by turns
        BAL     qdc_pad
qdc_done:
        POP     PC

; qdc_put: R0 = the next 8 bits of the stream; writes a codeword at ER8.
qdc_put:
        MOV     R1, R10
        SLL     R1, #4
        MOV     R10, R0
        AND     R10, #0FH
        SRL     R0, #4
        OR      R0, R1
        ST      R0, QR_SEG:[ER8]
        ADD     ER8, #1
        RT

; qr_gf_init: QR_EXP[i] = alpha^i for i = 0..509 (the period of 255 twice,
; so that a sum of two logarithms needs no reduction); QR_LOG[alpha^i] = i.
qr_gf_init:
        MOV     ER0, #0
        MOV     R2, #1
qgi_loop:
        ST      R2, QR_SEG:QR_EXP[ER0]
        ST      R2, QR_SEG:QR_EXP+255[ER0]
        MOV     R4, R2
        MOV     R5, #0
        ST      R0, QR_SEG:QR_LOG[ER4]
        SLL     R2, #1
        BGE     qgi_next                ; no carry out: no reduction
        XOR     R2, #1DH
qgi_next:
        ADD     R0, #1
        CMP     R0, #255
        BNE     qgi_loop
        RT

; qr_gf_mul: R0 x R1 in GF(256). Returns R0. Changes ER2, ER4.
qr_gf_mul:
        CMP     R0, #0
        BEQ     qgm_done
        CMP     R1, #0
        BEQ     qgm_zero
        MOV     R2, R0
        MOV     R3, #0
        L       R2, QR_SEG:QR_LOG[ER2]
        MOV     R4, R1
        MOV     R5, #0
        L       R4, QR_SEG:QR_LOG[ER4]
        ADD     ER2, ER4
        L       R0, QR_SEG:QR_EXP[ER2]
        RT
qgm_zero:
        MOV     R0, #0
qgm_done:
        RT

; qr_generator: R0 = degree e. QR_GEN[0..e-1] := the logarithms of the
; coefficients of (x - alpha^0)(x - alpha^1)...(x - alpha^(e-1)) below x^e,
; highest first. (None of them is 0 for the degrees used here.)
qr_generator:
        PUSH    LR
        PUSH    XR12
        MOV     R12, R0                 ; e
        MOV     ER2, #0
qgn_clear:
        MOV     R0, #0
        ST      R0, QR_SEG:QR_GEN[ER2]
        ADD     ER2, #1
        CMP     R2, R12
        BNE     qgn_clear
        MOV     R0, #1
        ST      R0, QR_SEG:QR_GEN-1[ER2]
        MOV     R13, #1                 ; the root, alpha^i
        MOV     R14, R12                ; roots left
qgn_root:
        ; g := g (x - root): each coefficient times the root, plus the next.
        MOV     R15, #0
qgn_coef:
        MOV     R6, R15
        MOV     R7, #0
        L       R0, QR_SEG:QR_GEN[ER6]
        MOV     R1, R13
        BL      qr_gf_mul
        MOV     R6, R15
        MOV     R7, #0
        MOV     R1, R15
        ADD     R1, #1
        CMP     R1, R12
        BGE     qgn_store
        L       R1, QR_SEG:QR_GEN+1[ER6]
        XOR     R0, R1
qgn_store:
        ST      R0, QR_SEG:QR_GEN[ER6]
        ADD     R15, #1
        CMP     R15, R12
        BNE     qgn_coef
        MOV     R0, R13
        MOV     R1, #2
        BL      qr_gf_mul
        MOV     R13, R0
        ADD     R14, #-1
        BNE     qgn_root
        ; To logarithms.
        MOV     ER6, #0
qgn_log:
        L       R4, QR_SEG:QR_GEN[ER6]
        MOV     R5, #0
        L       R4, QR_SEG:QR_LOG[ER4]
        ST      R4, QR_SEG:QR_GEN[ER6]
        ADD     ER6, #1
        CMP     R6, R12
        BNE     qgn_log
        POP     XR12
        POP     PC

; qr_rs_block: ER8 = QV_DPB data codewords; their QV_EPB error-correction
; codewords (the remainder of data x^e divided by the generator) to EA.
; Returns ER8 and EA past the two.
qr_rs_block:
        L       R11, QR_SEG:QV_EPB
        MOV     ER6, #0
        MOV     R0, #0
qrs_clear:
        ST      R0, QR_SEG:QR_REM[ER6]
        ADD     ER6, #1
        CMP     R6, R11
        BLE     qrs_clear               ; e + 1 bytes: the last stays 0
        L       R10, QR_SEG:QV_DPB
qrs_byte:
        L       R0, QR_SEG:[ER8]
        ADD     ER8, #1
        L       R1, QR_SEG:QR_REM
        MOV     ER6, #0
        XOR     R0, R1                  ; the factor
        BEQ     qrs_shift
        MOV     R2, R0
        MOV     R3, #0
        L       R2, QR_SEG:QR_LOG[ER2]
qrs_mix:
        ; rem[j] := rem[j + 1] + generator[j] x factor
        L       R4, QR_SEG:QR_GEN[ER6]
        MOV     R5, #0
        ADD     ER4, ER2
        L       R4, QR_SEG:QR_EXP[ER4]
        L       R1, QR_SEG:QR_REM+1[ER6]
        XOR     R1, R4
        ST      R1, QR_SEG:QR_REM[ER6]
        ADD     ER6, #1
        CMP     R6, R11
        BNE     qrs_mix
        BAL     qrs_next
qrs_shift:
        L       R1, QR_SEG:QR_REM+1[ER6]
        ST      R1, QR_SEG:QR_REM[ER6]
        ADD     ER6, #1
        CMP     R6, R11
        BNE     qrs_shift
qrs_next:
        ADD     R10, #-1
        BNE     qrs_byte
        ; The remainder is the error correction.
        MOV     ER6, #0
qrs_out:
        L       R1, QR_SEG:QR_REM[ER6]
        ST      R1, QR_SEG:[EA+]
        ADD     ER6, #1
        CMP     R6, R11
        BNE     qrs_out
        RT
