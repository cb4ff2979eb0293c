; Font directory: lets tools read the display back as text with the very
; tables the firmware draws with (calc-run --text finds it by its tag).
;
;   8 bytes   tag "KVFONTS1"
;   1 byte    number of fonts, 1 byte number of text bands
;   per font (8 bytes): width, height, advance, first code, glyph count,
;             0, address of the glyphs (one byte a dot row), then the
;             address of the names: one 0-ended UTF-8 text per glyph,
;             empty for a glyph that is no character (blank or unused)
;   per band (4 bytes): font, top dot row, flags (bit 0: a raised exponent
;             that belongs to the band before), 0

font_directory:
        .db     4BH, 56H, 46H, 4FH, 4EH, 54H, 53H, 31H
        .db     2, 6
        .db     5, 7, 6, 20H, G_LAST-20H+1, 0
        .dw     font_small, font_small_names
        .db     6, 10, 8, 0, 13, 0
        .dw     font_large, font_large_names
        .db     0, INPUT_Y, 0, 0
        .db     0, 14, 0, 0
        .db     0, 32, 0, 0
        .db     0, 42, 0, 0
        .db     1, RESULT_Y, 0, 0
        .db     0, EXPONENT_Y, 1, 0

font_small_names:
        .db     000H
        .db     021H, 000H   ; !
        .db     000H
        .db     000H
        .db     000H
        .db     000H
        .db     000H
        .db     000H
        .db     028H, 000H   ; (
        .db     029H, 000H   ; )
        .db     02AH, 000H   ; *
        .db     02BH, 000H   ; +
        .db     02CH, 000H   ; ,
        .db     02DH, 000H   ; -
        .db     02EH, 000H   ; .
        .db     02FH, 000H   ; /
        .db     030H, 000H   ; 0
        .db     031H, 000H   ; 1
        .db     032H, 000H   ; 2
        .db     033H, 000H   ; 3
        .db     034H, 000H   ; 4
        .db     035H, 000H   ; 5
        .db     036H, 000H   ; 6
        .db     037H, 000H   ; 7
        .db     038H, 000H   ; 8
        .db     039H, 000H   ; 9
        .db     03AH, 000H   ; :
        .db     03BH, 000H   ; ;
        .db     03CH, 000H   ; <
        .db     03DH, 000H   ; =
        .db     03EH, 000H   ; >
        .db     03FH, 000H   ; ?
        .db     000H
        .db     041H, 000H   ; A
        .db     042H, 000H   ; B
        .db     043H, 000H   ; C
        .db     044H, 000H   ; D
        .db     045H, 000H   ; E
        .db     046H, 000H   ; F
        .db     047H, 000H   ; G
        .db     048H, 000H   ; H
        .db     049H, 000H   ; I
        .db     04AH, 000H   ; J
        .db     04BH, 000H   ; K
        .db     04CH, 000H   ; L
        .db     04DH, 000H   ; M
        .db     04EH, 000H   ; N
        .db     04FH, 000H   ; O
        .db     050H, 000H   ; P
        .db     051H, 000H   ; Q
        .db     052H, 000H   ; R
        .db     053H, 000H   ; S
        .db     054H, 000H   ; T
        .db     055H, 000H   ; U
        .db     056H, 000H   ; V
        .db     057H, 000H   ; W
        .db     058H, 000H   ; X
        .db     059H, 000H   ; Y
        .db     05AH, 000H   ; Z
        .db     05BH, 000H   ; [
        .db     000H
        .db     05DH, 000H   ; ]
        .db     05EH, 000H   ; ^
        .db     05FH, 000H   ; _
        .db     000H
        .db     061H, 000H   ; a
        .db     062H, 000H   ; b
        .db     063H, 000H   ; c
        .db     064H, 000H   ; d
        .db     065H, 000H   ; e
        .db     066H, 000H   ; f
        .db     067H, 000H   ; g
        .db     068H, 000H   ; h
        .db     069H, 000H   ; i
        .db     06AH, 000H   ; j
        .db     06BH, 000H   ; k
        .db     06CH, 000H   ; l
        .db     06DH, 000H   ; m
        .db     06EH, 000H   ; n
        .db     06FH, 000H   ; o
        .db     070H, 000H   ; p
        .db     071H, 000H   ; q
        .db     072H, 000H   ; r
        .db     073H, 000H   ; s
        .db     074H, 000H   ; t
        .db     075H, 000H   ; u
        .db     076H, 000H   ; v
        .db     077H, 000H   ; w
        .db     078H, 000H   ; x
        .db     079H, 000H   ; y
        .db     07AH, 000H   ; z
        .db     000H
        .db     000H
        .db     000H
        .db     000H
        .db     000H
        .db     0C3H, 097H, 000H   ; ×
        .db     0C3H, 0B7H, 000H   ; ÷
        .db     0E2H, 081H, 0BBH, 000H   ; ⁻
        .db     0CFH, 080H, 000H   ; π
        .db     0E1H, 0B4H, 087H, 000H   ; ᴇ
        .db     0E2H, 097H, 080H, 000H   ; ◀
        .db     0E2H, 096H, 0B6H, 000H   ; ▶
        .db     0E2H, 088H, 09AH, 000H   ; √
        .db     0E2H, 086H, 092H, 000H   ; →
        .db     0C2H, 0B2H, 000H   ; ²
        .db     0C2H, 0B3H, 000H   ; ³
        .db     0C2H, 0B9H, 000H   ; ¹
        .db     0CBH, 0A3H, 000H   ; ˣ
font_large_names:
        .db     030H, 000H   ; 0
        .db     031H, 000H   ; 1
        .db     032H, 000H   ; 2
        .db     033H, 000H   ; 3
        .db     034H, 000H   ; 4
        .db     035H, 000H   ; 5
        .db     036H, 000H   ; 6
        .db     037H, 000H   ; 7
        .db     038H, 000H   ; 8
        .db     039H, 000H   ; 9
        .db     02EH, 000H   ; .
        .db     02DH, 000H   ; -
        .db     0C3H, 097H, 000H   ; ×
        .align  2
