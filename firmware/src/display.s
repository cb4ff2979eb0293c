; Drawing into the display memory: 192 x 63 dots from LCD_DOTS, 32 bytes a
; row, the leftmost dot in the most significant bit.

; lcd_clear: all dot rows blank (row 0, the indicators, is left alone).
lcd_clear:
        MOV     ER0, #0
        MOV     ER2, #0
        MOV     ER4, #0
        MOV     ER6, #0
        LEA     LCD_DOTS
        MOV     R8, #252                ; LCD_BYTES / 8
lc_loop:
        ST      QR0, [EA+]
        ADD     R8, #-1
        BNE     lc_loop
        RT

; blit_rows: ORs R4 glyph rows (one byte each, read from EA) into the display
; at dot column R2 (0..191) and dot row R3. Bytes past column 191 are dropped.
blit_rows:
        MOV     R6, R3
        MOV     R7, #0
        SLLC    R7, #5
        SLL     R6, #5
        ADD     R6, #20H                ; + LCD_DOTS
        ADDC    R7, #0F8H
        MOV     R5, R2
        SRL     R5, #3
        ADD     R6, R5
        ADDC    R7, #0
        MOV     R10, R2
        AND     R10, #7
br_row:
        L       R9, [EA+]
        MOV     R8, #0
        SRLC    R8, R10
        SRL     R9, R10
        L       R11, [ER6]
        OR      R11, R9
        ST      R11, [ER6]
        CMP     R5, #23
        BGE     br_next
        L       R11, 1[ER6]
        OR      R11, R8
        ST      R11, 1[ER6]
br_next:
        ADD     ER6, #32
        ADD     R4, #-1
        BNE     br_row
        RT

; draw_small: glyph R0 of the small font at column R2, row R3.
draw_small:
        CMP     R0, #20H
        BLT     ds_none
        CMP     R0, #G_LAST+1
        BGE     ds_none
        ADD     R0, #-20H
        MOV     R4, #7
        MUL     ER0, R4
        LEA     font_small[ER0]
        MOV     R4, #7
        B       blit_rows
ds_none:
        RT

; draw_large: character R0 ('0'-'9', '.', '-', G_MUL) of the large font.
draw_large:
        MOV     R1, #10
        CMP     R0, #2EH
        BEQ     dl_go
        MOV     R1, #11
        CMP     R0, #2DH
        BEQ     dl_go
        MOV     R1, #12
        CMP     R0, #G_MUL
        BEQ     dl_go
        MOV     R1, R0
        ADD     R1, #-30H
        CMP     R1, #10
        BGE     ds_none
dl_go:
        MOV     R0, R1
        MOV     R4, #10
        MUL     ER0, R4
        LEA     font_large[ER0]
        MOV     R4, #10
        B       blit_rows

; draw_text: the 0-ended glyph codes at ER0, from column R2, row R3, in the
; small font (R4 = 0) or the large one (R4 = 1). Stops at the right edge.
; Returns R2 = the column after the text.
draw_text:
        PUSH    LR
        PUSH    XR12
        MOV     ER12, ER0
        MOV     R14, R2
        MOV     R15, R3
        ST      R4, CNT+1
dt_loop:
        L       R0, [ER12]
        BEQ     dt_done
        ADD     ER12, #1
        CMP     R14, #188               ; a glyph must start within the screen
        BGE     dt_done
        MOV     R2, R14
        MOV     R3, R15
        L       R4, CNT+1
        BNE     dt_large
        BL      draw_small
        ADD     R14, #6
        BAL     dt_loop
dt_large:
        BL      draw_large
        ADD     R14, #8
        BAL     dt_loop
dt_done:
        MOV     R2, R14
        POP     XR12
        POP     PC

; draw_msg: message R0 (see msg_table) in the small font at column R2, row R3.
draw_msg:
        MOV     R1, #0
        ADD     ER0, ER0
        L       ER0, msg_table[ER0]
        MOV     R4, #0
        B       draw_text

; str_len: R0 = length of the 0-ended text at ER0.
str_len:
        MOV     R2, #0
sl_loop:
        L       R3, [ER0]
        BEQ     sl_done
        ADD     ER0, #1
        ADD     R2, #1
        BAL     sl_loop
sl_done:
        MOV     R0, R2
        RT
