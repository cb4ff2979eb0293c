; Trigonometry in the angle unit of ST_ANGLE (0 degrees, 1 radians, 2 grads).
; Numbers used: T_SINV, T_COSV, T_A, T_U, T_V, and T_S, T_P, T_Z2 for the
; series; asin and acos also take a square root.

; trig_table: per unit the quarter turn, the eighth, and the radians per unit.
        .align  2
trig_quarter:
        .dw     c_90, c_pi2, c_100
trig_eighth:
        .dw     c_45, c_pi4, c_50
trig_to_rad:
        .dw     c_rad_per_deg, c_one, c_rad_per_grad
trig_from_rad:
        .dw     c_deg_per_rad, c_one, c_grad_per_rad

; unit_const: ER0 = the table at ER0, entry of the angle unit.
unit_const:
        L       R2, ST_ANGLE
        CMP     R2, #3
        BLT     uc_ok
        MOV     R2, #0
uc_ok:
        ADD     R2, R2
        MOV     R3, #0
        ADD     ER0, ER2
        L       ER0, [ER0]
        RT

; sin_cos: T_SINV, T_COSV := sin and cos of FA. With q the nearest whole
; number of quarter turns, r = x - q x quarter lies within an eighth of a
; turn; in degrees and grads r is exact, so sin 30 = 0.5, cos 90 = 0 and
; tan 45 = 1 exactly. In radians the quarter is taken in parts, so that r
; keeps its digits even for a large x or one close to a multiple of pi/2;
; the 15-digit value of a multiple of pi/2 counts as that multiple (sc_snap).
sin_cos:
        PUSH    LR
        LDW     R0, R1, c_trig_limit
        BL      m_cmp_abs
        CMP     R0, #0FFH
        BEQ     sc_in
        B       math_error
sc_in:
        L       R0, FA+N_SIGN
        ST      R0, M_NEG
        MOV     R0, #0
        ST      R0, FA+N_SIGN
        FST     T_A                     ; |x|
        LDW     R0, R1, trig_quarter
        BL      unit_const
        BL      m_div
        LDW     R0, R1, c_half
        BL      m_add
        BL      f_int
        FST     T_U                     ; q
        BL      quadrant_of
        ST      R0, M_Q
        L       R0, ST_ANGLE
        CMP     R0, #1
        BEQ     sc_rad
        FLD     T_U
        LDW     R0, R1, trig_quarter
        BL      unit_const
        BL      m_mul
        FRSUB   T_A
        BAL     sc_reduced
sc_rad:
        L       ER0, T_A+N_EXP
        PUSH    ER0
        LDW     R0, R1, c_rp1
        BL      sc_part
        LDW     R0, R1, c_rp2
        BL      sc_part
        LDW     R0, R1, c_rp3
        BL      sc_part
        LDW     R0, R1, c_rp4
        BL      sc_part
        POP     ER2
        BL      sc_snap
sc_reduced:
        FST     T_A
        BL      sin_cos_small
        ; Turn by the quadrant.
        L       R0, M_Q
        TB      R0.0
        BEQ     sc_q_even
        BL      swap_sin_cos            ; q 1, 3: sin = cos r, cos = -sin r
        LDW     R0, R1, T_COSV
        BL      negate_at
sc_q_even:
        L       R0, M_Q
        TB      R0.1
        BEQ     sc_sign
        LDW     R0, R1, T_SINV          ; q 2, 3: both change sign
        BL      negate_at
        LDW     R0, R1, T_COSV
        BL      negate_at
sc_sign:
        L       R0, M_NEG
        BEQ     sc_out
        LDW     R0, R1, T_SINV
        BL      negate_at
sc_out:
        POP     PC

; sc_part: T_A := T_A - q x the part of pi/2 at ER0; FA the same.
sc_part:
        PUSH    LR
        PUSH    ER0
        FLD     T_U
        POP     ER0
        BL      m_mul
        FRSUB   T_A
        FST     T_A
        POP     PC

; sc_snap: FA = r, ER2 = the exponent of |x|. When r is below 4 units of
; x's 15th digit, x is a multiple of pi/2 as 15-digit arithmetic gives it
; (pi, 2pi = 2 x pi, pi/2, 3pi/2, each a few roundings away) and stands for
; it: r := 0, so sin pi = 0, cos pi/2 = 0 and tan pi/2 is a Math ERROR, as
; in degrees. For q = 0, r = x and nothing changes.
sc_snap:
        PUSH    LR
        L       R0, FA+N_DIG
        BEQ     ss_out
        ADD     ER2, #-(NDIGITS-1)      ; a unit of the 15th digit: 10^(e-14)
        L       ER0, FA+N_EXP
        CMP     ER0, ER2
        BLTS    ss_zero
        BNE     ss_out
        L       R0, FA+N_DIG
        CMP     R0, #4
        BGE     ss_out
ss_zero:
        FLDI    0
ss_out:
        POP     PC

; quadrant_of: R0 = FA mod 4, FA a non-negative integer.
quadrant_of:
        MOV     R0, #0
        L       R2, FA+N_DIG
        BEQ     qo_done
        L       ER4, FA+N_EXP
        CMP     R4, #NMAX
        BGE     qo_done
        L       R0, FA+N_DIG[ER4]       ; ones
        CMP     R4, #0
        BEQ     qo_mod
        ADD     ER4, #-1
        L       R1, FA+N_DIG[ER4]       ; tens: 10 = 2 mod 4
        ADD     R1, R1
        ADD     R0, R1
qo_mod:
        AND     R0, #3
qo_done:
        RT

; sin_cos_small: T_SINV, T_COSV of the angle T_A (within an eighth of a
; turn, either sign). 30 degrees gives exactly one half; an eighth gives
; sin and cos the same value.
sin_cos_small:
        PUSH    LR
        FLD     T_A
        L       R0, FA+N_SIGN
        PUSH    R0
        MOV     R0, #0
        ST      R0, FA+N_SIGN
        FST     T_A                     ; |r|
        L       R0, ST_ANGLE
        CMP     R0, #1
        BEQ     scs_series
        LDW     R0, R1, trig_eighth
        BL      unit_const
        BL      m_cmp
        CMP     R0, #0
        BEQ     scs_eighth
        L       R0, ST_ANGLE
        BNE     scs_series
        LDW     R0, R1, c_30
        BL      m_cmp
        CMP     R0, #0
        BNE     scs_series
        LDW     R0, R1, c_half          ; 30 degrees
        LDW     R2, R3, T_SINV
        BL      num_copy
        BL      scs_rad
        BL      cos_series
        FST     T_COSV
        BAL     scs_sign
scs_eighth:
        BL      scs_rad
        BL      sin_series
        FST     T_SINV
        FST     T_COSV
        BAL     scs_sign
scs_series:
        BL      scs_rad
        BL      sin_series
        FST     T_SINV
        BL      cos_series
        FST     T_COSV
scs_sign:
        POP     R0
        CMP     R0, #0
        BEQ     scs_out
        LDW     R0, R1, T_SINV
        BL      negate_at
scs_out:
        POP     PC
scs_rad:
        PUSH    LR
        FLD     T_A
        LDW     R0, R1, trig_to_rad
        BL      unit_const
        BL      m_mul
        FST     T_A                     ; now in radians
        POP     PC

; sin_series, cos_series: FA := sin, cos of T_A (|T_A| <= pi/4).
sin_series:
        PUSH    LR
        FLD     T_A
        MOV     R0, #1
        BAL     trig_series
cos_series:
        PUSH    LR
        FLDI    1
        MOV     R0, #0
; trig_series: the series from the term in FA, R0 its power of the angle:
; term := -term x a^2 / (n+1) / (n+2), two short divisions.
trig_series:
        ST      R0, M_N
        FST     T_S
        FST     T_P
        FLD     T_A
        FMUL    T_A
        FST     T_Z2
ts_term:
        FLD     T_P
        FMUL    T_Z2
        L       R0, M_N
        ADD     R0, #1
        ST      R0, M_N
        MOV     R1, #0
        BL      m_divi
        L       R0, M_N
        ADD     R0, #1
        ST      R0, M_N
        MOV     R1, #0
        BL      m_divi
        BL      f_neg
        FST     T_P
        LDW     R0, R1, T_S
        BL      negligible
        BNE     ts_done
        FADD    T_S
        FST     T_S
        BAL     ts_term
ts_done:
        FLD     T_S
        POP     PC

swap_sin_cos:
        PUSH    LR
        FLD     T_SINV
        LDW     R0, R1, T_COSV
        LDW     R2, R3, T_SINV
        BL      num_copy
        FST     T_COSV
        POP     PC

; negate_at: the number at ER0 changes sign (0 stays 0).
negate_at:
        MOV     ER4, ER0
        L       R0, N_DIG[ER4]
        BEQ     na_done
        L       R0, N_SIGN[ER4]
        XOR     R0, #1
        ST      R0, N_SIGN[ER4]
na_done:
        RT

fn_sin:
        PUSH    LR
        BL      sin_cos
        FLD     T_SINV
        POP     PC
fn_cos:
        PUSH    LR
        BL      sin_cos
        FLD     T_COSV
        POP     PC
fn_tan:
        PUSH    LR
        BL      sin_cos
        FLD     T_SINV
        FDIV    T_COSV                   ; cos 0: a Math ERROR
        POP     PC

; atan_rad: FA := atan FA in radians. |x| > 1 goes through pi/2 - atan(1/x);
; above tan 15 degrees, atan x = pi/6 + atan((sqrt3 x - 1) / (sqrt3 + x));
; the rest by the series x - x^3/3 + x^5/5 - ...
atan_rad:
        PUSH    LR
        L       R0, FA+N_SIGN
        ST      R0, M_NEG
        MOV     R0, #0
        ST      R0, FA+N_SIGN
        ST      R0, M_INV
        ST      R0, M_ADD30
        LDW     R0, R1, c_one
        BL      m_cmp
        CMP     R0, #1
        BNE     at_small
        BL      fn_inv
        MOV     R0, #1
        ST      R0, M_INV
at_small:
        LDW     R0, R1, c_tan15
        BL      m_cmp
        CMP     R0, #1
        BNE     at_series
        FST     T_U
        LDW     R0, R1, c_sqrt3
        BL      m_add
        FST     T_V
        FLD     T_U
        LDW     R0, R1, c_sqrt3
        BL      m_mul
        FADDI   -1
        FDIV    T_V
        MOV     R0, #1
        ST      R0, M_ADD30
at_series:
        FST     T_S
        FST     T_P
        FMUL    T_P
        BL      f_neg
        FST     T_Z2                    ; -x^2
        LDW     R0, R1, T_S
        BL      odd_series
        FLD     T_S
        L       R0, M_ADD30
        BEQ     at_no30
        LDW     R0, R1, c_pi6
        BL      m_add
at_no30:
        L       R0, M_INV
        BEQ     at_noinv
        LDW     R0, R1, c_pi2
        BL      m_rsub
at_noinv:
        L       R0, M_NEG
        BEQ     at_out
        BL      f_neg
at_out:
        POP     PC

; angle_out: FA radians into the angle unit. Worked out with PFN digits, an
; angle whose value is whole (atan 1 = 45, asin 0.5 = 30) lies a few units of
; the 18th digit from it and comes out exact at 15.
angle_out:
        PUSH    LR
        L       R0, ST_ANGLE
        CMP     R0, #1
        BEQ     ao_out
        LDW     R0, R1, trig_from_rad
        BL      unit_const
        BL      m_mul
ao_out:
        POP     PC

fn_atan:
        PUSH    LR
        BL      atan_rad
        BL      angle_out
        POP     PC

; asin_prep: T_V := x; a Math ERROR for |x| > 1; FA := sqrt((1-x)(1+x)).
asin_prep:
        PUSH    LR
        FST     T_V
        LDW     R0, R1, c_one
        BL      m_cmp_abs
        CMP     R0, #1
        BNE     ap_ok
        B       math_error
ap_ok:
        FLD     T_V
        FADDI   1
        FST     T_U
        FLDI    1
        FSUB    T_V
        FMUL    T_U
        BL      fn_sqrt
        POP     PC

; fn_asin: atan(x / sqrt(1 - x^2)); +-90 degrees at +-1.
fn_asin:
        PUSH    LR
        BL      asin_prep
        L       R0, FA+N_DIG
        BNE     as_go
        FLD     T_V
        L       R0, FA+N_SIGN
        PUSH    R0
        FLD     c_pi2
        POP     R0
        ST      R0, FA+N_SIGN
        BAL     as_out
as_go:
        FRDIV   T_V
        BL      atan_rad
as_out:
        BL      angle_out
        POP     PC

; fn_acos: atan(sqrt(1 - x^2) / x), plus pi for a negative x; 90 at 0.
fn_acos:
        PUSH    LR
        BL      asin_prep
        FST     T_U
        FLD     T_V
        L       R0, FA+N_DIG
        BNE     ac_go
        FLD     c_pi2
        BAL     ac_out
ac_go:
        L       R0, FA+N_SIGN
        PUSH    R0
        FRDIV   T_U
        BL      atan_rad
        POP     R0
        CMP     R0, #0
        BEQ     ac_out
        LDW     R0, R1, c_pi
        BL      m_add
ac_out:
        BL      angle_out
        POP     PC
