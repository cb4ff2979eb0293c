; Large font: 6 x 10 dots, 8 dots apart; one byte per dot row,
; leftmost dot in the most significant bit. Code 0x00 is the first glyph.

font_large:
        .db 078H, 0CCH, 0CCH, 0DCH, 0ECH, 0CCH, 0CCH, 0CCH, 0CCH, 078H   ; 0x00 0
        .db 030H, 070H, 0F0H, 030H, 030H, 030H, 030H, 030H, 030H, 0FCH   ; 0x01 1
        .db 078H, 0CCH, 00CH, 00CH, 018H, 030H, 060H, 0C0H, 0C0H, 0FCH   ; 0x02 2
        .db 078H, 0CCH, 00CH, 00CH, 038H, 00CH, 00CH, 00CH, 0CCH, 078H   ; 0x03 3
        .db 018H, 038H, 078H, 0D8H, 0D8H, 0FCH, 018H, 018H, 018H, 018H   ; 0x04 4
        .db 0FCH, 0C0H, 0C0H, 0F8H, 00CH, 00CH, 00CH, 00CH, 0CCH, 078H   ; 0x05 5
        .db 038H, 060H, 0C0H, 0F8H, 0CCH, 0CCH, 0CCH, 0CCH, 0CCH, 078H   ; 0x06 6
        .db 0FCH, 00CH, 00CH, 018H, 018H, 030H, 030H, 060H, 060H, 060H   ; 0x07 7
        .db 078H, 0CCH, 0CCH, 0CCH, 078H, 0CCH, 0CCH, 0CCH, 0CCH, 078H   ; 0x08 8
        .db 078H, 0CCH, 0CCH, 0CCH, 0CCH, 07CH, 00CH, 00CH, 018H, 070H   ; 0x09 9
        .db 000H, 000H, 000H, 000H, 000H, 000H, 000H, 000H, 060H, 060H   ; 0x0a .
        .db 000H, 000H, 000H, 000H, 0FCH, 0FCH, 000H, 000H, 000H, 000H   ; 0x0b -
        .db 000H, 000H, 0CCH, 078H, 030H, 078H, 0CCH, 000H, 000H, 000H   ; 0x0c ×
