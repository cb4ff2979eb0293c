; The QR code's link: the calculation as a web address.
;
;   https://<host>/calc?e=<expression>&r=<result>&u=<unit>
;
; e: the input line as typed; r: the result as the display shows it (a
; raised exponent after "^"), or instead err: the error message; neither
; while the line is being edited; u: the angle unit, D, R or G. Every
; character is written as the UTF-8 of its glyph (the font directory's
; names), and every byte outside the URL's unreserved characters
; (A-Z a-z 0-9 - . _ ~) as %XX. The host is a build setting.

; qr_link_build: the link at QR_TEXT, 0-ended, its length at QV_LEN. A link
; longer than QR_TEXT_MAX is cut there and its length still counted.
qr_link_build:
        PUSH    LR
        MOV     ER0, #0
        ST      ER0, QR_SEG:QV_LEN
        LDW     R0, R1, qr_link_scheme
        BL      qr_put_text
        LDW     R0, R1, qr_link_host
        BL      qr_put_text
        LDW     R0, R1, qr_link_expr
        BL      qr_put_text
        BL      expand_line
        LDW     R0, R1, CHARS
        BL      qr_put_glyphs
        L       R0, ED_STATE
        CMP     R0, #ED_RESULT
        BEQ     qlb_result
        CMP     R0, #ED_ERROR
        BNE     qlb_unit
        LDW     R0, R1, qr_link_error
        BL      qr_put_text
        L       R0, ERR_KIND
        ADD     R0, #-1
        MOV     R1, #0
        ADD     ER0, ER0
        L       ER0, msg_table[ER0]
        BL      qr_put_glyphs
        BAL     qlb_unit
qlb_result:
        LDW     R0, R1, qr_link_result
        BL      qr_put_text
        LDW     R0, R1, ST_ANS          ; as draw_result has it
        LDW     R2, R3, FA
        BL      num_copy
        BL      format_number
        LDW     R0, R1, RESBUF
        BL      qr_put_glyphs
        L       R0, EXPBUF
        BEQ     qlb_unit
        MOV     R0, #5EH                ; ^
        BL      qr_put_encoded
        LDW     R0, R1, EXPBUF
        BL      qr_put_glyphs
qlb_unit:
        LDW     R0, R1, qr_link_unit
        BL      qr_put_text
        L       R0, ST_ANGLE
        MOV     R1, #0
        L       R0, qr_units[ER0]
        BL      qr_put_byte
        ; The 0 after the link, where the link is whole.
        L       ER0, QR_SEG:QV_LEN
        LDW     R2, R3, QR_TEXT_MAX
        CMP     ER0, ER2
        BGT     qlb_done
        MOV     R2, #0
        ST      R2, QR_SEG:QR_TEXT[ER0]
qlb_done:
        POP     PC

; qr_put_byte: R0 = a byte of the link. Keeps ER2-ER14.
qr_put_byte:
        PUSH    ER2
        L       ER2, QR_SEG:QV_LEN
        PUSH    ER4
        LDW     R4, R5, QR_TEXT_MAX
        CMP     ER2, ER4
        POP     ER4
        BGE     qpb_count
        ST      R0, QR_SEG:QR_TEXT[ER2]
qpb_count:
        ADD     ER2, #1
        ST      ER2, QR_SEG:QV_LEN
        POP     ER2
        RT

; qr_put_text: the 0-ended text at ER0, as it stands.
qr_put_text:
        PUSH    LR
qpt_loop:
        L       R2, [ER0]
        BEQ     qpt_done
        PUSH    ER0
        MOV     R0, R2
        BL      qr_put_byte
        POP     ER0
        ADD     ER0, #1
        BAL     qpt_loop
qpt_done:
        POP     PC

; qr_put_encoded: R0 = a byte; itself when it is unreserved, else %XX.
qr_put_encoded:
        PUSH    LR
        MOV     R1, R0
        ADD     R1, #-30H               ; 0-9
        CMP     R1, #10
        BLT     qpe_plain
        MOV     R1, R0
        AND     R1, #0DFH               ; A-Z, a-z
        ADD     R1, #-41H
        CMP     R1, #26
        BLT     qpe_plain
        CMP     R0, #2DH                ; -
        BEQ     qpe_plain
        CMP     R0, #2EH                ; .
        BEQ     qpe_plain
        CMP     R0, #5FH                ; _
        BEQ     qpe_plain
        CMP     R0, #7EH                ; ~
        BEQ     qpe_plain
        PUSH    R0
        MOV     R0, #25H                ; %
        BL      qr_put_byte
        POP     R0
        PUSH    R0
        SRL     R0, #4
        BL      qr_put_hex
        POP     R0
        AND     R0, #0FH
        BL      qr_put_hex
        POP     PC
qpe_plain:
        BL      qr_put_byte
        POP     PC

; qr_put_hex: R0 = 0-15, as an upper-case hexadecimal digit.
qr_put_hex:
        ADD     R0, #30H
        CMP     R0, #3AH
        BLT     qph_put
        ADD     R0, #7
qph_put:
        B       qr_put_byte

; qr_put_glyphs: the 0-ended small-font codes at ER0, each as the UTF-8 of
; its glyph, percent-encoded. Below 80H the font is ASCII, so the code is
; its own name.
qr_put_glyphs:
        PUSH    LR
qpg_loop:
        L       R2, [ER0]
        BEQ     qpg_done
        ADD     ER0, #1
        PUSH    ER0
        MOV     R0, R2
        CMP     R0, #80H                ; the font is ASCII below 80H
        BGE     qpg_named
        BL      qr_put_encoded
        BAL     qpg_next
qpg_named:
        BL      qr_glyph_name
qpg_byte:
        L       R2, [ER0]
        BEQ     qpg_next
        ADD     ER0, #1
        PUSH    ER0
        MOV     R0, R2
        BL      qr_put_encoded
        POP     ER0
        BAL     qpg_byte
qpg_next:
        POP     ER0
        BAL     qpg_loop
qpg_done:
        POP     PC

; qr_glyph_name: R0 = a small-font code. Returns ER0 = the glyph's UTF-8
; name in the font directory (empty for a code outside the font).
qr_glyph_name:
        MOV     R2, R0
        ADD     R2, #-20H
        LDW     R0, R1, font_small_names
        CMP     R2, #G_LAST-20H+1
        BLT     qgn_skip
        LDW     R0, R1, qr_no_name
        RT
qgn_skip:
        CMP     R2, #0
        BEQ     qgn_done
qgn_past:
        L       R3, [ER0]
        ADD     ER0, #1
        CMP     R3, #0
        BNE     qgn_past
        ADD     R2, #-1
        BAL     qgn_skip
qgn_done:
        RT

qr_link_scheme:
        .asciz  "https://"
qr_link_host:
        .include "web_host.inc"
qr_link_expr:
        .asciz  "/calc?e="
qr_link_result:
        .asciz  "&r="
qr_link_error:
        .asciz  "&err="
qr_link_unit:
        .asciz  "&u="
qr_units:
        .db     44H, 52H, 47H           ; D, R, G: ST_ANGLE 0, 1, 2
qr_no_name:
        .db     0
        .align  2
