; The QR key: the calculation's link as a QR code on the display, handed to
; the host for its QR window, until AC.
;
; The code's picture is where the QR window cuts it: picture dot (x, y) is
; dot 64 + x of display row 2 + y (row 0 holds the indicators), a set bit a
; dark module. Version 3 takes 2 x 2 dots a module (58 x 58 dots), version 11
; one dot (61 x 61). The QR routines use R0-R15 as they like; qr_show keeps
; ER12 and ER14 for its caller.

        .equ QR_PICTURE,  LCD_ROW0+2*32+8   ; display row 2, dot 64

; qr_show: the QR display of the calculation on the screen, until AC; the
; screen the user had comes back with the next screen_draw.
qr_show:
        PUSH    LR
        PUSH    XR12
        BL      qr_link_build
        L       ER0, QR_SEG:QV_LEN
        LDW     R2, R3, QR_TEXT_MAX
        CMP     ER0, ER2
        BGT     qs_too_long
        LDW     R2, R3, QR_SMALL_MAX+1
        CMP     ER0, ER2
        MOV     R0, #0
        BLT     qs_kind
        MOV     R0, #1
qs_kind:
        BL      qr_select_kind
        BL      qr_make
        BL      lcd_clear
        BL      draw_indicators
        BL      qr_draw
        LDW     R0, R1, qr_str_title
        MOV     R2, #0
        MOV     R3, #14
        MOV     R4, #0
        BL      draw_text
        LDW     R0, R1, qr_str_leave
        MOV     R2, #0
        MOV     R3, #42
        MOV     R4, #0
        BL      draw_text
        L       R0, QR_SEG:QV_SERVICE   ; the link to the host
        BL      svc_call
        MOV     R0, #SVC_REPAINT
        BL      svc_call
        BL      qr_wait_ac
        MOV     R0, #SVC_QR_END
        BL      svc_call
        POP     XR12
        POP     PC
qs_too_long:
        BL      lcd_clear
        BL      draw_indicators
        LDW     R0, R1, qr_str_too_long
        MOV     R2, #12
        MOV     R3, #14
        MOV     R4, #0
        BL      draw_text
        MOV     R0, #MSG_CANCEL
        MOV     R2, #12
        MOV     R3, #32
        BL      draw_msg
        BL      qr_wait_ac
        POP     XR12
        POP     PC

; qr_wait_ac: waits for AC; every other key is passed over, so that a stray
; key does not take the code away.
qr_wait_ac:
        PUSH    LR
qwa_key:
        BL      key_wait
        CMP     R0, #KEY_AC
        BNE     qwa_key
        POP     PC

; qr_make: the symbol of the link at QR_TEXT in the selected kind, its mask
; chosen: module (x, y) is bit QV_MASK of QR_MOD + QR_LINE y + x.
qr_make:
        PUSH    LR
        BL      qr_codewords
        BL      qr_matrix
        BL      qr_mask_prepare
        BL      qr_choose_mask
        POP     PC

; qr_draw: the symbol into display memory at QR_PICTURE, QV_SCALE dots a
; module each way. The display must be clear there.
qr_draw:
        L       R0, QR_SEG:QV_MASK
        MOV     R5, #1
        SLL     R5, R0                  ; the mask's bit
        L       R15, QR_SEG:QV_SCALE
        LDW     R12, R13, QR_PICTURE    ; the display row
        MOV     ER8, #0                 ; the module row (offset in QR_MOD)
        L       R14, QR_SEG:QV_SIZE     ; module rows left
qdr_row:
        MOV     ER2, ER12
        MOV     R7, #0                  ; dots gathered in R6
        MOV     ER10, ER8
        L       R4, QR_SEG:QV_SIZE
qdr_module:
        L       R0, QR_SEG:QR_MOD[ER10]
        ADD     ER10, #1
        AND     R0, R5
        BEQ     qdr_colour
        MOV     R0, #1
qdr_colour:
        MOV     R1, R15
qdr_dot:
        SLL     R6, #1
        OR      R6, R0
        ADD     R7, #1
        CMP     R7, #8
        BNE     qdr_dot_next
        ST      R6, [ER2]
        ADD     ER2, #1
        MOV     R7, #0
qdr_dot_next:
        ADD     R1, #-1
        BNE     qdr_dot
        ADD     R4, #-1
        BNE     qdr_module
        CMP     R7, #0                  ; the last dots, to the left
        BEQ     qdr_rows
qdr_align:
        SLL     R6, #1
        ADD     R7, #1
        CMP     R7, #8
        BNE     qdr_align
        ST      R6, [ER2]
qdr_rows:
        ; The module's other display rows: the same 8 bytes.
        MOV     R11, R15
qdr_copy:
        ADD     R11, #-1
        BEQ     qdr_row_next
        MOV     ER2, ER12
        MOV     R7, #8
qdr_copy_byte:
        L       R0, [ER2]
        ST      R0, 32[ER2]
        ADD     ER2, #1
        ADD     R7, #-1
        BNE     qdr_copy_byte
        MOV     R0, #32
        MOV     R1, #0
        ADD     ER12, ER0
        BAL     qdr_copy
qdr_row_next:
        MOV     R0, #32
        MOV     R1, #0
        ADD     ER12, ER0
        MOV     R0, #QR_LINE
        ADD     ER8, ER0
        ADD     R14, #-1
        BNE     qdr_row
        RT

qr_str_title:
        .asciz  "QR Code"
qr_str_leave:
        .asciz  "[AC]:Back"
qr_str_too_long:
        .asciz  "Too long for QR"
        .align  2
