; Logarithms and exponentials. ln and log share ln_parts; e^x and 10^x
; share exp_small; x^y uses ln_wide and exp_wide. Numbers used: T_Z, T_Z2,
; T_S, T_P, T_XLO (and M_E, M_K, M_N, M_TNEG); ln_wide more, see there.

; ln_parts: FA > 0. Leaves FA = ln(m) where FA = m x 10^M_E and
; sqrt(0.1) <= m < sqrt(10) (so m is 1 for powers of ten).
ln_parts:
        PUSH    LR
        BL      ln_mantissa
        ; m := m / 2^k with m in [sqrt(1/2), sqrt(2)]; ln m = ln(that) + k ln 2.
        MOV     ER0, #0
        ST      ER0, M_K
lp_halve:
        LDW     R0, R1, c_sqrt2
        BL      m_cmp
        CMP     R0, #1
        BNE     lp_double
        FDIVI   2
        L       ER0, M_K
        ADD     ER0, #1
        ST      ER0, M_K
        BAL     lp_halve
lp_double:
        LDW     R0, R1, c_rsqrt2
        BL      m_cmp
        CMP     R0, #0FFH
        BNE     lp_series
        FMULI   2
        L       ER0, M_K
        ADD     ER0, #-1
        ST      ER0, M_K
        BAL     lp_double
lp_series:
        ; ln m = 2 (z + z^3/3 + z^5/5 + ...), z = (m - 1) / (m + 1).
        FST     T_Z
        FADDI   1
        FST     T_P
        FLD     T_Z
        FADDI   -1
        FDIV    T_P
        FST     T_Z                     ; z
        FST     T_S                     ; the sum
        FST     T_P                     ; z^(2n+1)
        FMUL    T_Z
        FST     T_Z2
        LDW     R0, R1, T_S
        BL      odd_series
        FLD     T_S
        FMULI   2
        FST     T_S
        L       ER0, M_K
        BL      fa_from_s16
        LDW     R0, R1, c_ln2
        BL      m_mul
        FADD    T_S
        POP     PC

; ln_mantissa: FA > 0. FA := m, M_E := E, where FA = m x 10^E and
; sqrt(0.1) <= m < sqrt(10).
ln_mantissa:
        PUSH    LR
        L       ER0, FA+N_EXP
        ST      ER0, M_E
        MOV     ER0, #0
        ST      ER0, FA+N_EXP           ; m in [1, 10)
        LDW     R0, R1, c_sqrt10
        BL      m_cmp
        CMP     R0, #0FFH
        BEQ     lm_done
        MOV     ER0, #-1                ; m / 10
        ST      ER0, FA+N_EXP
        L       ER0, M_E
        ADD     ER0, #1
        ST      ER0, M_E
lm_done:
        POP     PC

; ln_wide: FA > 0. T_LH + T_LL := ln FA, good to some 17 digits more than
; T_LH holds, since x^y multiplies it by y (up to the range's 230) and needs
; its digits beyond the 15th. With FA = m x 10^E (see ln_mantissa), c = 2^k
; the power of two from 1/4 to 4 nearest m, and z = (m - c) / (m + c) in two
; parts (z = T_Z + T_Q1):
;   ln FA = E ln 10 + k ln 2 + 2 (z + z^3/3 + z^5/5 + ...),
; ln 10 and ln 2 in two parts so that E and k times the first are exact, and
; the sum of the large terms kept in two parts. Near FA = 1 both E and k are
; 0, so nothing cancels.
; Numbers used: T_Z, T_Z2, T_S, T_P, T_N, T_D, T_DL, T_Q1, T_LH, T_LL.
ln_wide:
        PUSH    LR
        BL      ln_mantissa
        FST     T_Z                     ; m
        MOV     R0, #0                  ; c := c_ln_bases[M_N]
        ST      R0, M_N
lw_pick:
        L       R0, M_N
        CMP     R0, #4
        BGE     lw_picked
        LDW     R2, R3, c_ln_cuts
        BL      ln_entry
        BL      m_cmp
        CMP     R0, #0FFH
        BEQ     lw_picked
        L       R0, M_N
        ADD     R0, #1
        ST      R0, M_N
        BAL     lw_pick
lw_picked:
        L       R0, M_N
        MOV     R1, #0
        ADD     ER0, #-2
        ST      ER0, M_K                ; k
        FLD     T_Z
        LDW     R2, R3, c_ln_bases
        BL      ln_entry
        BL      m_sub                   ; m - c, exact
        FST     T_N
        FLD     T_Z
        LDW     R2, R3, c_ln_bases
        BL      ln_entry
        BL      m_add2                  ; m + c: at most a digit rounded away
        FST     T_D
        LDW     R0, R1, FLO
        LDW     R2, R3, T_DL
        BL      num_copy
        ; z = q + q', q = N / D and q' = (N - q D) / D with q D exact.
        FLD     T_N
        FDIV    T_D
        FST     T_Z                     ; q
        FMUL2   T_D
        FRSUB   T_N                     ; N - q D, exact: they nearly agree
        FSUB    FLO
        FST     T_Q1
        FLD     T_Z
        FMUL    T_DL
        FRSUB   T_Q1
        FDIV    T_D
        FST     T_Q1                    ; q'
        ; T_S := q^3/3 + q^5/5 + ... until a term is below q's 17th digit.
        LDW     R0, R1, T_S
        BL      num_zero
        FLD     T_Z
        FST     T_P
        FMUL    T_Z
        FST     T_Z2
        LDW     R0, R1, T_Z
        BL      odd_series
        ; T_S gathers the small parts, T_LH the large ones.
        FLD     T_S
        FADD    T_Q1
        FMULI   2
        FST     T_S                     ; 2 (q' + q^3/3 + ...)
        FLD     T_Z
        FADD2   T_Z
        FST     T_P                     ; 2 q = T_P + FLO
        BL      lw_gather
        L       ER0, M_E
        BL      fa_from_s16
        FMUL    c_ln10_hi
        FST     T_LH
        L       ER0, M_K
        BL      fa_from_s16
        FMUL    c_ln2_hi
        FADD2   T_LH
        FST     T_LH
        BL      lw_gather
        FLD     T_LH
        FADD2   T_P
        FST     T_LH
        BL      lw_gather
        L       ER0, M_E
        BL      fa_from_s16
        FMUL    c_ln10_lo
        FADD    T_S
        FST     T_S
        L       ER0, M_K
        BL      fa_from_s16
        FMUL    c_ln2_lo
        FADD    T_S
        FADD2   T_LH
        FST     T_LH
        LDW     R0, R1, FLO
        LDW     R2, R3, T_LL
        BL      num_copy
        POP     PC

; lw_gather: T_S := T_S + FLO.
lw_gather:
        PUSH    LR
        FLD     FLO
        FADD    T_S
        FST     T_S
        POP     PC

; ln_entry: ER0 := the M_N-th number of the table at ER2.
ln_entry:
        L       R0, M_N
        MOV     R4, #NUMSZ
        MUL     ER0, R4
        ADD     ER0, ER2
        RT

; odd_series: T_S += T_P q / 3 + T_P q^2 / 5 + T_P q^3 / 7 + ..., q = T_Z2,
; T_P taking each power on the way, until a term no longer changes the
; number at ER0 (T_S itself, or the larger part of a sum carried in two).
; The series of ln, ln_wide and tan^-1 need at most 15 terms; after 60 the
; loop ends whatever the numbers (they come from a snapshot, after all).
odd_series:
        PUSH    LR
        ST      ER0, M_REF
        MOV     R0, #1
        ST      R0, M_N
os_term:
        FLD     T_P
        FMUL    T_Z2
        FST     T_P
        L       R0, M_N
        ADD     R0, #2
        ST      R0, M_N
        MOV     R1, #0
        BL      m_divi
        L       ER0, M_REF
        BL      negligible
        BNE     os_done
        FADD    T_S
        FST     T_S
        L       R0, M_N
        CMP     R0, #2*60+1
        BLT     os_term
os_done:
        POP     PC

; negligible: R0 = 1 (Z clear) when FA no longer changes the number at ER0
; (lies below its PFN+2nd digit).
negligible:
        L       R2, FA+N_DIG
        BEQ     ng_yes
        MOV     ER4, ER0
        L       R2, N_DIG[ER4]
        BEQ     ng_no
        L       ER2, N_EXP[ER4]
        ADD     ER2, #-(PFN+2)
        L       ER0, FA+N_EXP
        CMP     ER0, ER2
        BLTS    ng_yes
ng_no:
        MOV     R0, #0
        RT
ng_yes:
        MOV     R0, #1
        RT

; ln_check: a Math ERROR unless FA > 0.
ln_check:
        L       R0, FA+N_DIG
        BEQ     lc_bad
        L       R0, FA+N_SIGN
        BNE     lc_bad
        RT
lc_bad:
        B       math_error

; fn_ln: FA := ln FA.
fn_ln:
        PUSH    LR
        BL      ln_check
        BL      ln_parts
        FST     T_S
        L       ER0, M_E
        BL      fa_from_s16
        LDW     R0, R1, c_ln10
        BL      m_mul
        FADD    T_S
        POP     PC

; fn_log: FA := log FA, exact for powers of ten.
fn_log:
        PUSH    LR
        BL      ln_check
        BL      ln_parts
        LDW     R0, R1, c_ln10
        BL      m_div
        FST     T_S
        L       ER0, M_E
        BL      fa_from_s16
        FADD    T_S
        POP     PC

; exp_small: FA := e^FA for |FA| <= about 1.2, by its series (for a
; negative argument, 1 / e^|FA|).
exp_small:
        PUSH    LR
        L       R0, FA+N_SIGN
        ST      R0, M_TNEG
        MOV     R0, #0
        ST      R0, FA+N_SIGN
        FST     T_Z
        FLDI    1
        FST     T_S
        FST     T_P
        MOV     R0, #0
        ST      R0, M_N
es_term:
        FLD     T_P
        FMUL    T_Z
        L       R0, M_N
        ADD     R0, #1
        ST      R0, M_N
        MOV     R1, #0
        BL      m_divi
        FST     T_P
        LDW     R0, R1, T_S
        BL      negligible
        BNE     es_done
        FADD    T_S
        FST     T_S
        BAL     es_term
es_done:
        FLD     T_S
        L       R0, M_TNEG
        BEQ     es_out
        LDW     R0, R1, c_one
        BL      m_rdiv
es_out:
        POP     PC

; exp_scale: FA := FA x 10^M_K; out of range above is a Math ERROR, below 0.
exp_scale:
        L       ER0, FA+N_EXP
        L       ER2, M_K
        ADD     ER0, ER2
        ST      ER0, FA+N_EXP
        MOV     R2, #99
        MOV     R3, #0
        CMP     ER0, ER2
        BGTS    xs_over
        MOV     R2, #9DH                ; -99
        MOV     R3, #0FFH
        CMP     ER0, ER2
        BLTS    xs_under
        RT
xs_over:
        B       math_error
xs_under:
        B       fa_zero

; exp_range: for |FA| >= 240 (of e^x; 100 of 10^x, given at ER0) the
; result is out of range: a Math ERROR for a positive FA, 0 for a negative
; one, and R0 = 1. Otherwise R0 = 0.
exp_range:
        PUSH    LR
        BL      m_cmp_abs
        CMP     R0, #0FFH
        BEQ     er_in
        L       R0, FA+N_SIGN
        BEQ     er_over
        BL      fa_zero
        MOV     R0, #1
        POP     PC
er_over:
        B       math_error
er_in:
        MOV     R0, #0
        POP     PC

; fn_exp: FA := e^FA.
fn_exp:
        PUSH    LR
        LDW     R0, R1, T_XLO
        BL      num_zero
        BL      exp_wide
        POP     PC

; exp_wide: FA := e^(FA + T_XLO) = 10^k x e^r, T_XLO a low part below FA's
; digits, k the nearest integer to FA / ln 10 and r = FA - k ln 10 + T_XLO
; (ln 10 in two parts, so that k x the first is exact).
exp_wide:
        PUSH    LR
        LDW     R0, R1, c_exp_limit
        BL      exp_range
        BNE     fe_out
        FST     T_Z
        LDW     R0, R1, c_ln10
        BL      m_div
        LDW     R0, R1, c_half
        BL      m_add
        BL      f_floor
        BL      fa_small_int
        L       R3, FA+N_SIGN
        BEQ     fe_k
        MOV     R4, #0                  ; k := -|k|
        MOV     R5, #0
        SUB     R4, R0
        SUBC    R5, R1
        MOV     ER0, ER4
fe_k:
        ST      ER0, M_K
        FST     T_Z2                    ; k
        LDW     R0, R1, c_ln10_hi
        BL      m_mul
        FRSUB   T_Z                     ; x - k ln10_hi
        FST     T_Z
        FLD     T_Z2
        LDW     R0, R1, c_ln10_lo
        BL      m_mul
        FRSUB   T_XLO                   ; the small parts first:
        FADD    T_Z                     ; - k ln10_lo + T_XLO
        BL      exp_small
        BL      exp_scale
fe_out:
        POP     PC

; fn_exp10: FA := 10^FA = 10^k x e^(f ln 10), k the nearest integer, so
; integer powers are exact.
fn_exp10:
        PUSH    LR
        LDW     R0, R1, c_100
        BL      exp_range
        BNE     fx_out
        FST     T_Z
        LDW     R0, R1, c_half
        BL      m_add
        BL      f_floor
        FST     T_Z2
        BL      fa_small_int
        L       R3, FA+N_SIGN
        BEQ     fx_k
        MOV     R4, #0
        MOV     R5, #0
        SUB     R4, R0
        SUBC    R5, R1
        MOV     ER0, ER4
fx_k:
        ST      ER0, M_K
        FLD     T_Z2
        FRSUB   T_Z                     ; f = x - k, exact
        LDW     R0, R1, c_ln10
        BL      m_mul
        BL      exp_small
        BL      exp_scale
fx_out:
        POP     PC

; f_floor: FA := the greatest integer not above FA.
f_floor:
        PUSH    LR
        L       R0, FA+N_SIGN
        BEQ     ff_pos
        FST     T_K
        BL      f_int
        LDW     R0, R1, T_K
        BL      m_cmp
        CMP     R0, #0
        BEQ     ff_done
        FADDI   -1
        POP     PC
ff_pos:
        BL      f_int
ff_done:
        POP     PC
