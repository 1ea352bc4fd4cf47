// The dialect's functions for PostgreSQL: the same names and results as the SQLite user
// functions (which call the Basic runtime), created once per database by the schema loader.
// PostgreSQL types its arguments, so each function that takes "any value" has a text form
// and thin double-precision and timestamp forms that hand over the value's text.
// Every function but vb_nz gives NULL when an argument is NULL (STRICT).

#include "SqlDialect.h"

#include <QStringList>

namespace
{
// The script is split at lines beginning with "CREATE ", so a new function must start that way and
// no line inside a body may. Order matters: PostgreSQL by default checks a LANGUAGE sql body when
// the function is created, so vb_numtext stands before vb_cstr, vb_cdbl before vb_clng(text), and
// vb_weekday before vb_datepart. A plpgsql body looks up the functions it calls when it runs. The
// raw string passes the backslashes of the patterns on unchanged. Functions declared IMMUTABLE
// must depend on their arguments alone, because PostgreSQL may evaluate them in advance or use
// them in indexes.
const char *const kCore = R"SQL(
CREATE EXTENSION IF NOT EXISTS citext;

-- Number to text: at most 15 significant digits, no exponent (float8 -> numeric keeps 15).
CREATE OR REPLACE FUNCTION vb_numtext(v double precision) RETURNS text LANGUAGE sql IMMUTABLE STRICT AS
$$ SELECT CASE WHEN v = 0 THEN '0' ELSE trim_scale(v::numeric)::text END $$;

CREATE OR REPLACE FUNCTION vb_cstr(v text) RETURNS text LANGUAGE sql IMMUTABLE STRICT AS $$ SELECT v $$;
CREATE OR REPLACE FUNCTION vb_cstr(v double precision) RETURNS text LANGUAGE sql IMMUTABLE STRICT AS
$$ SELECT vb_numtext(v) $$;
CREATE OR REPLACE FUNCTION vb_cstr(v timestamp) RETURNS text LANGUAGE sql IMMUTABLE STRICT AS
$$ SELECT to_char(v, 'YYYY-MM-DD HH24:MI:SS') $$;

-- A whole numeric text: sign, digits with thousands commas, point, exponent; nothing else.
CREATE OR REPLACE FUNCTION vb_cdbl(v text) RETURNS double precision LANGUAGE plpgsql IMMUTABLE STRICT AS $$
DECLARE t text := btrim(v, E' \t\r\n');
BEGIN
    IF t !~ '^[+-]?\s*(\d[\d,]*(\.\d*)?|\.\d+)([eEdD][+-]?\d+)?$' THEN
        RETURN NULL;
    END IF;
    RETURN translate(replace(replace(t, ',', ''), ' ', ''), 'dD', 'ee')::double precision;
EXCEPTION WHEN others THEN
    RETURN NULL;
END $$;
CREATE OR REPLACE FUNCTION vb_cdbl(v double precision) RETURNS double precision LANGUAGE sql IMMUTABLE STRICT AS
$$ SELECT v $$;

-- The leading number of a text; blanks inside the number are skipped.
CREATE OR REPLACE FUNCTION vb_val(v text) RETURNS double precision LANGUAGE plpgsql IMMUTABLE STRICT AS $$
DECLARE
    t text := translate(v, E' \t\r\n', '');
    m text[];
BEGIN
    m := regexp_match(t, '^([+-]?(\d+\.?\d*|\.\d+))([eEdD][+-]?\d+)?');
    IF m IS NULL THEN
        RETURN 0;
    END IF;
    RETURN (m[1] || coalesce(translate(m[3], 'dD', 'ee'), ''))::double precision;
EXCEPTION WHEN others THEN
    RETURN 0;
END $$;
CREATE OR REPLACE FUNCTION vb_val(v double precision) RETURNS double precision LANGUAGE sql IMMUTABLE STRICT AS
$$ SELECT v $$;

-- Round half to even, decided on the decimal value.
CREATE OR REPLACE FUNCTION vb_round(v double precision, n double precision) RETURNS double precision
LANGUAGE plpgsql IMMUTABLE STRICT AS $$
DECLARE
    d numeric := v::numeric;
    k int := round(n)::int;
    t numeric := trunc(d, k);
BEGIN
    IF abs(d - t) * power(10::numeric, k) = 0.5 AND mod(trunc(abs(t) * power(10::numeric, k)), 2) = 0 THEN
        RETURN t;
    END IF;
    RETURN round(d, k);
END $$;
CREATE OR REPLACE FUNCTION vb_round(v text, n double precision) RETURNS double precision LANGUAGE sql IMMUTABLE STRICT AS
$$ SELECT vb_round(vb_cdbl(v), n) $$;
CREATE OR REPLACE FUNCTION vb_clng(v double precision) RETURNS bigint LANGUAGE sql IMMUTABLE STRICT AS
$$ SELECT vb_round(v, 0)::bigint $$;
CREATE OR REPLACE FUNCTION vb_clng(v text) RETURNS bigint LANGUAGE sql IMMUTABLE STRICT AS
$$ SELECT vb_clng(vb_cdbl(v)) $$;
CREATE OR REPLACE FUNCTION vb_cint(v double precision) RETURNS integer LANGUAGE plpgsql IMMUTABLE STRICT AS $$
BEGIN
    RETURN vb_round(v, 0)::integer;
EXCEPTION WHEN others THEN
    RETURN NULL;
END $$;
CREATE OR REPLACE FUNCTION vb_cint(v text) RETURNS integer LANGUAGE sql IMMUTABLE STRICT AS
$$ SELECT vb_cint(vb_cdbl(v)) $$;
CREATE OR REPLACE FUNCTION vb_int(v double precision) RETURNS double precision LANGUAGE sql IMMUTABLE STRICT AS
$$ SELECT floor(v) $$;
CREATE OR REPLACE FUNCTION vb_int(v text) RETURNS double precision LANGUAGE sql IMMUTABLE STRICT AS
$$ SELECT floor(vb_cdbl(v)) $$;
CREATE OR REPLACE FUNCTION vb_fix(v double precision) RETURNS double precision LANGUAGE sql IMMUTABLE STRICT AS
$$ SELECT trunc(v) $$;
CREATE OR REPLACE FUNCTION vb_fix(v text) RETURNS double precision LANGUAGE sql IMMUTABLE STRICT AS
$$ SELECT trunc(vb_cdbl(v)) $$;

-- Nz in a query: NULL becomes 0 for numbers and an empty text for texts.
CREATE OR REPLACE FUNCTION vb_nz(v anyelement) RETURNS anyelement LANGUAGE plpgsql STABLE AS $$
DECLARE cat "char";
BEGIN
    IF v IS NOT NULL THEN
        RETURN v;
    END IF;
    SELECT typcategory INTO cat FROM pg_type WHERE oid = pg_typeof(v);
    IF cat = 'N' THEN
        RETURN 0;
    ELSIF cat = 'S' THEN
        RETURN '';
    END IF;
    RETURN NULL;
END $$;
CREATE OR REPLACE FUNCTION vb_nz(v text) RETURNS text LANGUAGE sql IMMUTABLE AS $$ SELECT coalesce(v, '') $$;

-- ---- dates ----

-- Texts in the usual forms: 2024-01-05, 2024/1/5 10:30[:00] [PM], 2024年1月5日, or a time alone.
CREATE OR REPLACE FUNCTION vb_cdate(v text) RETURNS timestamp LANGUAGE plpgsql IMMUTABLE STRICT AS $$
DECLARE
    t text := btrim(v);
    m text[];
    y int := 1899; mo int := 12; d int := 30;
    h int := 0; mi int := 0; s int := 0;
    ampm text;
BEGIN
    m := regexp_match(t, '^(\d{4})\s*(?:[-/.]|年)\s*(\d{1,2})\s*(?:[-/.]|月)\s*(\d{1,2})\s*日?'
        '(?:(?:\s+|T)(\d{1,2})\s*[:时]\s*(\d{1,2})(?:\s*[:分]\s*(\d{1,2})(?:\.\d+)?\s*秒?)?\s*([AaPp][Mm])?)?$');
    IF m IS NOT NULL THEN
        y := m[1]::int; mo := m[2]::int; d := m[3]::int;
        h := coalesce(m[4]::int, 0); mi := coalesce(m[5]::int, 0); s := coalesce(m[6]::int, 0);
        ampm := m[7];
    ELSE
        m := regexp_match(t, '^(\d{1,2}):(\d{1,2})(?::(\d{1,2}))?\s*([AaPp][Mm])?$');
        IF m IS NULL THEN
            RETURN NULL;
        END IF;
        h := m[1]::int; mi := m[2]::int; s := coalesce(m[3]::int, 0);
        ampm := m[4];
    END IF;
    IF ampm IS NOT NULL THEN
        IF h < 1 OR h > 12 THEN
            RETURN NULL;
        END IF;
        h := CASE WHEN lower(left(ampm, 1)) = 'p' THEN h % 12 + 12 ELSE h % 12 END;
    END IF;
    IF h > 23 OR mi > 59 OR s > 59 THEN
        RETURN NULL;
    END IF;
    RETURN make_timestamp(y, mo, d, h, mi, s);
EXCEPTION WHEN others THEN
    RETURN NULL;
END $$;
CREATE OR REPLACE FUNCTION vb_cdate(v timestamp) RETURNS timestamp LANGUAGE sql IMMUTABLE STRICT AS $$ SELECT v $$;
-- A number is a day count from 1899-12-30, the fraction the time of day.
CREATE OR REPLACE FUNCTION vb_cdate(v double precision) RETURNS timestamp LANGUAGE plpgsql IMMUTABLE STRICT AS $$
DECLARE
    whole double precision := trunc(v);
    secs bigint := round(abs(v - trunc(v)) * 86400);
    days bigint := trunc(v);
BEGIN
    IF NOT (v > -657435.0 AND v < 2958466.0) THEN
        RETURN NULL;
    END IF;
    IF secs >= 86400 THEN
        secs := secs - 86400;
        days := days + CASE WHEN v < 0 THEN -1 ELSE 1 END;
    END IF;
    RETURN timestamp '1899-12-30' + make_interval(days => days::int, secs => secs);
END $$;
CREATE OR REPLACE FUNCTION vb_oleserial(d timestamp) RETURNS double precision LANGUAGE sql IMMUTABLE STRICT AS $$
SELECT CASE WHEN d::date >= date '1899-12-30'
            THEN (d::date - date '1899-12-30') + extract(epoch FROM d::time)::double precision / 86400
            ELSE (d::date - date '1899-12-30') - extract(epoch FROM d::time)::double precision / 86400 END
$$;

CREATE OR REPLACE FUNCTION vb_weekofyear(d timestamp) RETURNS integer LANGUAGE sql IMMUTABLE STRICT AS $$
SELECT ((extract(doy FROM d)::int - 1) + extract(dow FROM date_trunc('year', d))::int) / 7 + 1
$$;

CREATE OR REPLACE FUNCTION vb_weekday(d timestamp, first double precision) RETURNS integer
LANGUAGE sql IMMUTABLE STRICT AS $$
SELECT ((extract(dow FROM d)::int + 1) - CASE WHEN first >= 1 AND first <= 7 THEN first::int ELSE 1 END + 7) % 7 + 1
$$;
CREATE OR REPLACE FUNCTION vb_weekday(d timestamp) RETURNS integer LANGUAGE sql IMMUTABLE STRICT AS
$$ SELECT vb_weekday(d, 1) $$;
CREATE OR REPLACE FUNCTION vb_weekday(d text, first double precision) RETURNS integer LANGUAGE sql IMMUTABLE STRICT AS
$$ SELECT vb_weekday(vb_cdate(d), first) $$;
CREATE OR REPLACE FUNCTION vb_weekday(d text) RETURNS integer LANGUAGE sql IMMUTABLE STRICT AS
$$ SELECT vb_weekday(vb_cdate(d), 1) $$;

CREATE OR REPLACE FUNCTION vb_datepart(i text, d timestamp) RETURNS integer LANGUAGE sql IMMUTABLE STRICT AS $$
SELECT CASE lower(i)
    WHEN 'yyyy' THEN extract(year FROM d)::int
    WHEN 'q' THEN (extract(month FROM d)::int - 1) / 3 + 1
    WHEN 'm' THEN extract(month FROM d)::int
    WHEN 'y' THEN extract(doy FROM d)::int
    WHEN 'd' THEN extract(day FROM d)::int
    WHEN 'w' THEN vb_weekday(d, 1)
    WHEN 'ww' THEN vb_weekofyear(d)
    WHEN 'h' THEN extract(hour FROM d)::int
    WHEN 'n' THEN extract(minute FROM d)::int
    WHEN 's' THEN floor(extract(second FROM d))::int
    ELSE 0 END
$$;
CREATE OR REPLACE FUNCTION vb_datepart(i text, d text) RETURNS integer LANGUAGE sql IMMUTABLE STRICT AS
$$ SELECT vb_datepart(i, vb_cdate(d)) $$;

-- Boundaries crossed: minutes by clock minutes, days by midnights, months by month changes.
CREATE OR REPLACE FUNCTION vb_datediff(i text, a timestamp, b timestamp) RETURNS bigint LANGUAGE sql IMMUTABLE STRICT AS $$
SELECT CASE lower(i)
    WHEN 'yyyy' THEN (extract(year FROM b) - extract(year FROM a))::bigint
    WHEN 'q' THEN ((extract(year FROM b)::bigint * 4 + (extract(month FROM b)::bigint - 1) / 3)
                 - (extract(year FROM a)::bigint * 4 + (extract(month FROM a)::bigint - 1) / 3))
    WHEN 'm' THEN ((extract(year FROM b)::bigint * 12 + extract(month FROM b)::bigint)
                 - (extract(year FROM a)::bigint * 12 + extract(month FROM a)::bigint))
    WHEN 'd' THEN (b::date - a::date)::bigint
    WHEN 'y' THEN (b::date - a::date)::bigint
    WHEN 'w' THEN ((b::date - a::date) / 7)::bigint
    WHEN 'ww' THEN (((b::date - extract(dow FROM b)::int) - (a::date - extract(dow FROM a)::int)) / 7)::bigint
    WHEN 'h' THEN (floor(extract(epoch FROM b) / 3600) - floor(extract(epoch FROM a) / 3600))::bigint
    WHEN 'n' THEN (floor(extract(epoch FROM b) / 60) - floor(extract(epoch FROM a) / 60))::bigint
    WHEN 's' THEN (floor(extract(epoch FROM b)) - floor(extract(epoch FROM a)))::bigint
    ELSE 0 END
$$;
CREATE OR REPLACE FUNCTION vb_datediff(i text, a text, b timestamp) RETURNS bigint LANGUAGE sql IMMUTABLE STRICT AS
$$ SELECT vb_datediff(i, vb_cdate(a), b) $$;
CREATE OR REPLACE FUNCTION vb_datediff(i text, a timestamp, b text) RETURNS bigint LANGUAGE sql IMMUTABLE STRICT AS
$$ SELECT vb_datediff(i, a, vb_cdate(b)) $$;
CREATE OR REPLACE FUNCTION vb_datediff(i text, a text, b text) RETURNS bigint LANGUAGE sql IMMUTABLE STRICT AS
$$ SELECT vb_datediff(i, vb_cdate(a), vb_cdate(b)) $$;

CREATE OR REPLACE FUNCTION vb_dateadd(i text, n double precision, d timestamp) RETURNS timestamp
LANGUAGE sql IMMUTABLE STRICT AS $$
SELECT CASE lower(i)
    WHEN 'yyyy' THEN d + make_interval(months => trunc(n)::int * 12)
    WHEN 'q' THEN d + make_interval(months => trunc(n)::int * 3)
    WHEN 'm' THEN d + make_interval(months => trunc(n)::int)
    WHEN 'd' THEN d + make_interval(days => trunc(n)::int)
    WHEN 'y' THEN d + make_interval(days => trunc(n)::int)
    WHEN 'w' THEN d + make_interval(days => trunc(n)::int)
    WHEN 'ww' THEN d + make_interval(days => trunc(n)::int * 7)
    WHEN 'h' THEN d + make_interval(hours => trunc(n)::int)
    WHEN 'n' THEN d + make_interval(mins => trunc(n)::int)
    WHEN 's' THEN d + make_interval(secs => trunc(n))
    ELSE d END
$$;
CREATE OR REPLACE FUNCTION vb_dateadd(i text, n double precision, d text) RETURNS timestamp
LANGUAGE sql IMMUTABLE STRICT AS $$ SELECT vb_dateadd(i, n, vb_cdate(d)) $$;
CREATE OR REPLACE FUNCTION vb_dateadd(i text, n text, d timestamp) RETURNS timestamp
LANGUAGE sql IMMUTABLE STRICT AS $$ SELECT vb_dateadd(i, vb_cdbl(n), d) $$;

-- ---- texts (1-based positions, as in Basic) ----

CREATE OR REPLACE FUNCTION vb_left(s text, n double precision) RETURNS text LANGUAGE sql IMMUTABLE STRICT AS
$$ SELECT CASE WHEN vb_cint(n) <= 0 THEN '' ELSE left(s, vb_cint(n)) END $$;
CREATE OR REPLACE FUNCTION vb_right(s text, n double precision) RETURNS text LANGUAGE sql IMMUTABLE STRICT AS
$$ SELECT CASE WHEN vb_cint(n) <= 0 THEN '' ELSE right(s, vb_cint(n)) END $$;
CREATE OR REPLACE FUNCTION vb_mid(s text, st double precision) RETURNS text LANGUAGE sql IMMUTABLE STRICT AS
$$ SELECT substr(s, greatest(vb_cint(st), 1)) $$;
CREATE OR REPLACE FUNCTION vb_mid(s text, st double precision, n double precision) RETURNS text
LANGUAGE sql IMMUTABLE STRICT AS
$$ SELECT CASE WHEN vb_cint(n) <= 0 THEN '' ELSE substr(s, greatest(vb_cint(st), 1), vb_cint(n)) END $$;
CREATE OR REPLACE FUNCTION vb_len(s text) RETURNS integer LANGUAGE sql IMMUTABLE STRICT AS $$ SELECT char_length(s) $$;
CREATE OR REPLACE FUNCTION vb_trim(s text) RETURNS text LANGUAGE sql IMMUTABLE STRICT AS $$ SELECT btrim(s, ' ') $$;
CREATE OR REPLACE FUNCTION vb_ltrim(s text) RETURNS text LANGUAGE sql IMMUTABLE STRICT AS $$ SELECT ltrim(s, ' ') $$;
CREATE OR REPLACE FUNCTION vb_rtrim(s text) RETURNS text LANGUAGE sql IMMUTABLE STRICT AS $$ SELECT rtrim(s, ' ') $$;
CREATE OR REPLACE FUNCTION vb_ucase(s text) RETURNS text LANGUAGE sql IMMUTABLE STRICT AS $$ SELECT upper(s) $$;
CREATE OR REPLACE FUNCTION vb_lcase(s text) RETURNS text LANGUAGE sql IMMUTABLE STRICT AS $$ SELECT lower(s) $$;
CREATE OR REPLACE FUNCTION vb_replace(s text, f text, w text) RETURNS text LANGUAGE sql IMMUTABLE STRICT AS
$$ SELECT CASE WHEN f = '' THEN s ELSE replace(s, f, w) END $$;
-- Texts compare without letter case in queries, as everywhere in the database.
CREATE OR REPLACE FUNCTION vb_instr(st double precision, s text, f text) RETURNS integer LANGUAGE sql IMMUTABLE STRICT AS $$
SELECT CASE
    WHEN s = '' OR greatest(vb_cint(st), 1) > char_length(s) THEN 0
    WHEN f = '' THEN greatest(vb_cint(st), 1)
    ELSE coalesce(nullif(strpos(lower(substr(s, greatest(vb_cint(st), 1))), lower(f)), 0)
                  + greatest(vb_cint(st), 1) - 1, 0) END
$$;

-- ---- Format ----

-- The pattern's elements: literal texts (quoted or after "\") and placeholder characters.
CREATE OR REPLACE FUNCTION vb_fmt_pieces(sec text, OUT lit boolean[], OUT txt text[])
LANGUAGE plpgsql IMMUTABLE STRICT AS $$
DECLARE
    i int := 1;
    n int := char_length(sec);
    c text;
    e int;
BEGIN
    lit := '{}'; txt := '{}';
    WHILE i <= n LOOP
        c := substr(sec, i, 1);
        IF c = '"' THEN
            e := strpos(substr(sec, i + 1), '"');
            IF e = 0 THEN
                e := n - i + 1;
            END IF;
            lit := lit || true; txt := txt || substr(sec, i + 1, e - 1);
            i := i + e + 1;
        ELSIF c = '\' THEN
            IF i < n THEN
                lit := lit || true; txt := txt || substr(sec, i + 1, 1);
            END IF;
            i := i + 2;
        ELSE
            lit := lit || false; txt := txt || c;
            i := i + 1;
        END IF;
    END LOOP;
END $$;

CREATE OR REPLACE FUNCTION vb_fmt_sections(p text) RETURNS text[] LANGUAGE plpgsql IMMUTABLE STRICT AS $$
DECLARE
    out text[] := '{}';
    cur text := '';
    q boolean := false;
    i int := 1;
    c text;
BEGIN
    WHILE i <= char_length(p) LOOP
        c := substr(p, i, 1);
        IF c = '"' THEN
            q := NOT q;
        ELSIF NOT q AND c = '\' AND i < char_length(p) THEN
            cur := cur || c || substr(p, i + 1, 1);
            i := i + 2;
            CONTINUE;
        ELSIF NOT q AND c = ';' THEN
            out := out || cur; cur := '';
            i := i + 1;
            CONTINUE;
        END IF;
        cur := cur || c;
        i := i + 1;
    END LOOP;
    RETURN out || cur;
END $$;

CREATE OR REPLACE FUNCTION vb_fmt_has(sec text, chars text) RETURNS boolean LANGUAGE plpgsql IMMUTABLE STRICT AS $$
DECLARE p record;
BEGIN
    SELECT * INTO p FROM vb_fmt_pieces(sec);
    FOR k IN 1 .. coalesce(array_length(p.txt, 1), 0) LOOP
        IF NOT p.lit[k] AND strpos(chars, p.txt[k]) > 0 THEN
            RETURN true;
        END IF;
    END LOOP;
    RETURN false;
END $$;

-- One numeric section for the value's magnitude; neg puts "-" in front unless it rounds to 0.
CREATE OR REPLACE FUNCTION vb_fmt_numsec(v double precision, sec text, neg boolean) RETURNS text
LANGUAGE plpgsql IMMUTABLE STRICT AS $$
DECLARE
    p record;
    n int;
    point_at int := 0; first_ph int := 0; last_ph int := 0;
    int_zeros int := 0; frac_zeros int := 0; frac_hashes int := 0; scale_commas int := 0;
    thousands boolean := false; percent boolean := false;
    int_end int; ph_before boolean; ph_after boolean;
    d numeric;
    int_digits text; frac_digits text; t text; g text;
    out text := '';
    int_written boolean := false;
    frac_used int := 0;
    c text;
    in_int boolean;
BEGIN
    SELECT * INTO p FROM vb_fmt_pieces(sec);
    n := coalesce(array_length(p.txt, 1), 0);
    FOR i IN 1 .. n LOOP
        CONTINUE WHEN p.lit[i];
        c := p.txt[i];
        IF c IN ('0', '#') THEN
            IF first_ph = 0 THEN first_ph := i; END IF;
            last_ph := i;
            IF point_at = 0 THEN
                IF c = '0' THEN int_zeros := int_zeros + 1; END IF;
            ELSIF c = '0' THEN
                frac_zeros := frac_zeros + 1;
            ELSE
                frac_hashes := frac_hashes + 1;
            END IF;
        ELSIF c = '.' AND point_at = 0 THEN
            point_at := i;
            IF first_ph = 0 THEN first_ph := i; END IF;
            last_ph := greatest(last_ph, i);
        ELSIF c = '%' THEN
            percent := true;
        END IF;
    END LOOP;
    int_end := CASE WHEN point_at > 0 THEN point_at ELSE last_ph + 1 END;
    FOR i IN 1 .. least(int_end - 1, n) LOOP
        CONTINUE WHEN p.lit[i] OR p.txt[i] <> ',';
        ph_before := false; ph_after := false;
        FOR j IN 1 .. i - 1 LOOP
            IF NOT p.lit[j] AND p.txt[j] IN ('0', '#') THEN ph_before := true; END IF;
        END LOOP;
        FOR j IN i + 1 .. int_end - 1 LOOP
            IF NOT p.lit[j] AND p.txt[j] IN ('0', '#') THEN ph_after := true; END IF;
        END LOOP;
        IF ph_before AND ph_after THEN
            thousands := true;
        ELSIF ph_before THEN
            scale_commas := scale_commas + 1;
        END IF;
    END LOOP;

    d := abs(v)::numeric;
    IF percent THEN d := d * 100; END IF;
    d := d * power(0.001::numeric, scale_commas);
    d := round(d, frac_zeros + frac_hashes);
    t := trim_scale(d)::text;
    int_digits := split_part(t, '.', 1);
    frac_digits := split_part(t, '.', 2);
    IF int_digits = '0' THEN int_digits := ''; END IF;
    IF char_length(int_digits) < int_zeros THEN
        int_digits := repeat('0', int_zeros - char_length(int_digits)) || int_digits;
    END IF;
    IF thousands THEN
        g := '';
        FOR k IN 1 .. char_length(int_digits) LOOP
            IF k > 1 AND (char_length(int_digits) - k + 1) % 3 = 0 THEN g := g || ','; END IF;
            g := g || substr(int_digits, k, 1);
        END LOOP;
        int_digits := g;
    END IF;
    IF char_length(frac_digits) < frac_zeros THEN
        frac_digits := frac_digits || repeat('0', frac_zeros - char_length(frac_digits));
    END IF;

    FOR i IN 1 .. n LOOP
        IF p.lit[i] THEN
            out := out || p.txt[i];
            CONTINUE;
        END IF;
        c := p.txt[i];
        in_int := first_ph > 0 AND i >= first_ph AND (point_at = 0 OR i < point_at) AND i <= last_ph;
        IF c IN ('0', '#') THEN
            IF in_int THEN
                IF NOT int_written THEN out := out || int_digits; int_written := true; END IF;
            ELSIF frac_used < char_length(frac_digits) THEN
                frac_used := frac_used + 1;
                out := out || substr(frac_digits, frac_used, 1);
            END IF;
        ELSIF c = '.' AND i = point_at THEN
            IF NOT int_written THEN out := out || int_digits; int_written := true; END IF;
            out := out || '.';
        ELSIF c = ',' THEN
            IF NOT in_int THEN out := out || c; END IF;
        ELSE
            out := out || c;
        END IF;
    END LOOP;
    IF neg AND d <> 0 THEN
        out := '-' || out;
    END IF;
    RETURN out;
END $$;

CREATE OR REPLACE FUNCTION vb_fmt_number(v double precision, secs text[]) RETURNS text
LANGUAGE sql IMMUTABLE STRICT AS $$
SELECT CASE
    WHEN v < 0 AND array_length(secs, 1) >= 2 AND secs[2] <> '' THEN vb_fmt_numsec(v, secs[2], false)
    WHEN v = 0 AND array_length(secs, 1) >= 3 AND secs[3] <> '' THEN vb_fmt_numsec(0, secs[3], false)
    ELSE vb_fmt_numsec(v, secs[1], v < 0) END
$$;

CREATE OR REPLACE FUNCTION vb_fmt_date(dt timestamp, sec text) RETURNS text LANGUAGE plpgsql IMMUTABLE STRICT AS $$
DECLARE
    p record;
    n int;
    i int := 1;
    r int;
    c text;
    bare text := '';
    twelve boolean;
    hr int := extract(hour FROM dt)::int;
    last_hour boolean := false;
    out text := '';
    rest text;
    mk text;
    done boolean;
BEGIN
    SELECT * INTO p FROM vb_fmt_pieces(sec);
    n := coalesce(array_length(p.txt, 1), 0);
    FOR k IN 1 .. n LOOP
        IF NOT p.lit[k] THEN bare := bare || p.txt[k]; END IF;
    END LOOP;
    twelve := bare ~* '(AM/PM|A/P|AMPM)';
    IF twelve THEN
        hr := hr % 12;
        IF hr = 0 THEN hr := 12; END IF;
    END IF;
    WHILE i <= n LOOP
        IF p.lit[i] THEN
            out := out || p.txt[i];
            i := i + 1;
            CONTINUE;
        END IF;
        -- AM/PM markers
        done := false;
        FOREACH mk IN ARRAY ARRAY['AM/PM', 'AMPM', 'A/P'] LOOP
            rest := '';
            FOR j IN i .. least(i + char_length(mk) - 1, n) LOOP
                EXIT WHEN p.lit[j];
                rest := rest || p.txt[j];
            END LOOP;
            IF lower(rest) = lower(mk) THEN
                IF upper(mk) = 'AMPM' THEN
                    out := out || CASE WHEN extract(hour FROM dt) >= 12 THEN '下午' ELSE '上午' END;
                ELSE
                    out := out || CASE WHEN extract(hour FROM dt) >= 12 THEN split_part(rest, '/', 2)
                                       ELSE split_part(rest, '/', 1) END;
                END IF;
                i := i + char_length(mk);
                done := true;
                EXIT;
            END IF;
        END LOOP;
        IF done THEN
            last_hour := false;
            CONTINUE;
        END IF;
        c := lower(p.txt[i]);
        r := 0;
        WHILE i + r <= n AND NOT p.lit[i + r] AND lower(p.txt[i + r]) = c LOOP
            r := r + 1;
        END LOOP;
        IF c = 'y' THEN
            i := i + r;
            WHILE r > 0 LOOP
                IF r >= 4 THEN
                    out := out || lpad(extract(year FROM dt)::int::text, 4, '0'); r := r - 4;
                ELSIF r >= 2 THEN
                    out := out || lpad((extract(year FROM dt)::int % 100)::text, 2, '0'); r := r - 2;
                ELSE
                    out := out || extract(doy FROM dt)::int::text; r := r - 1;
                END IF;
            END LOOP;
            last_hour := false;
        ELSIF c = 'm' THEN
            i := i + r;
            IF last_hour AND r <= 2 THEN
                out := out || CASE WHEN r = 2 THEN to_char(dt, 'MI') ELSE extract(minute FROM dt)::int::text END;
            ELSIF r = 1 THEN
                out := out || extract(month FROM dt)::int::text;
            ELSIF r = 2 THEN
                out := out || to_char(dt, 'MM');
            ELSIF r = 3 THEN
                out := out || extract(month FROM dt)::int::text || '月';
            ELSE
                out := out || (ARRAY['一月','二月','三月','四月','五月','六月','七月','八月','九月','十月','十一月','十二月'])
                                [extract(month FROM dt)::int];
            END IF;
            last_hour := false;
        ELSIF c = 'd' THEN
            i := i + r;
            out := out || CASE r
                WHEN 1 THEN extract(day FROM dt)::int::text
                WHEN 2 THEN to_char(dt, 'DD')
                WHEN 3 THEN (ARRAY['周日','周一','周二','周三','周四','周五','周六'])[extract(dow FROM dt)::int + 1]
                WHEN 4 THEN (ARRAY['星期日','星期一','星期二','星期三','星期四','星期五','星期六'])[extract(dow FROM dt)::int + 1]
                WHEN 5 THEN to_char(dt, 'YYYY-MM-DD')
                ELSE extract(year FROM dt)::int::text || '年' || extract(month FROM dt)::int::text || '月'
                     || extract(day FROM dt)::int::text || '日' END;
            last_hour := false;
        ELSIF c = 'h' THEN
            i := i + r;
            out := out || CASE WHEN r >= 2 THEN lpad(hr::text, 2, '0') ELSE hr::text END;
            last_hour := true;
            CONTINUE;
        ELSIF c IN ('n', 's') THEN
            i := i + r;
            out := out || CASE WHEN c = 'n' THEN
                                   CASE WHEN r >= 2 THEN to_char(dt, 'MI') ELSE extract(minute FROM dt)::int::text END
                               ELSE CASE WHEN r >= 2 THEN to_char(dt, 'SS')
                                         ELSE floor(extract(second FROM dt))::int::text END END;
        ELSIF c = 'q' THEN
            i := i + 1;
            out := out || ((extract(month FROM dt)::int - 1) / 3 + 1)::text;
        ELSIF c = 'w' THEN
            i := i + r;
            out := out || CASE WHEN r >= 2 THEN vb_weekofyear(dt) ELSE vb_weekday(dt, 1) END::text;
        ELSIF c = 't' AND r = 5 THEN
            i := i + 5;
            out := out || to_char(dt, 'HH24:MI:SS');
        ELSIF c = 'c' THEN
            i := i + 1;
            out := out || vb_cstr(dt);
        ELSE
            out := out || p.txt[i];
            i := i + 1;
            -- Separators between the hour and "mm" keep "mm" a minute.
            CONTINUE WHEN p.txt[i - 1] IN (':', ' ');
        END IF;
        last_hour := false;
    END LOOP;
    RETURN out;
END $$;

CREATE OR REPLACE FUNCTION vb_fmt_text(s text, sec text) RETURNS text LANGUAGE plpgsql IMMUTABLE STRICT AS $$
DECLARE
    p record;
    n int;
    ltr boolean := false; lo boolean := false; up boolean := false;
    slots int := 0;
    t text;
    fill text[];
    pos int;
    k int := 0;
    out text := '';
    f text;
BEGIN
    SELECT * INTO p FROM vb_fmt_pieces(sec);
    n := coalesce(array_length(p.txt, 1), 0);
    FOR i IN 1 .. n LOOP
        CONTINUE WHEN p.lit[i];
        IF p.txt[i] = '!' THEN ltr := true;
        ELSIF p.txt[i] = '<' THEN lo := true;
        ELSIF p.txt[i] = '>' THEN up := true;
        ELSIF p.txt[i] IN ('@', '&') THEN slots := slots + 1;
        END IF;
    END LOOP;
    t := CASE WHEN lo THEN lower(s) WHEN up THEN upper(s) ELSE s END;
    IF slots = 0 THEN
        RETURN t;
    END IF;
    fill := array_fill(''::text, ARRAY[slots]);
    IF NOT ltr THEN
        pos := char_length(t);
        FOR j IN REVERSE slots .. 1 LOOP
            EXIT WHEN pos <= 0;
            IF j = 1 THEN
                fill[j] := left(t, pos); pos := 0;
            ELSE
                fill[j] := substr(t, pos, 1); pos := pos - 1;
            END IF;
        END LOOP;
    ELSE
        pos := 1;
        FOR j IN 1 .. slots LOOP
            EXIT WHEN pos > char_length(t);
            IF j = slots THEN
                fill[j] := substr(t, pos); pos := char_length(t) + 1;
            ELSE
                fill[j] := substr(t, pos, 1); pos := pos + 1;
            END IF;
        END LOOP;
    END IF;
    FOR i IN 1 .. n LOOP
        IF p.lit[i] THEN
            out := out || p.txt[i];
        ELSIF p.txt[i] IN ('@', '&') THEN
            k := k + 1;
            f := fill[k];
            out := out || CASE WHEN f = '' AND p.txt[i] = '@' THEN ' ' ELSE f END;
        ELSIF p.txt[i] NOT IN ('!', '<', '>') THEN
            out := out || p.txt[i];
        END IF;
    END LOOP;
    RETURN out;
END $$;

-- Basic's named formats, as this program shows them.
CREATE OR REPLACE FUNCTION vb_fmt_named(p text) RETURNS text LANGUAGE sql IMMUTABLE STRICT AS $$
SELECT CASE lower(p)
    WHEN 'fixed' THEN '0.00'
    WHEN 'standard' THEN '#,##0.00'
    WHEN 'currency' THEN '#,##0.00'
    WHEN 'percent' THEN '0.00%'
    WHEN 'short date' THEN 'yyyy-mm-dd'
    WHEN 'long date' THEN 'yyyy"年"m"月"d"日"'
    WHEN 'medium date' THEN 'yy-mmm-dd'
    WHEN 'long time' THEN 'hh:nn:ss'
    WHEN 'medium time' THEN 'hh:nn AM/PM'
    WHEN 'short time' THEN 'hh:nn'
    ELSE p END
$$;

-- Format of a value given as its number (num), date (dt) and text (txt) readings; a reading
-- that does not apply is NULL. The branches follow the Basic runtime's Format.
CREATE OR REPLACE FUNCTION vb_fmt_any(num double precision, dt timestamp, txt text, p text) RETURNS text
LANGUAGE plpgsql IMMUTABLE AS $$
DECLARE
    lp text := lower(p);
    secs text[];
    first text;
    d timestamp;
BEGIN
    IF p = '' THEN
        RETURN txt;
    END IF;
    IF lp = 'general number' THEN
        RETURN coalesce(vb_numtext(num), txt);
    END IF;
    IF lp = 'general date' THEN
        RETURN CASE WHEN dt IS NOT NULL THEN vb_cstr(dt) ELSE txt END;
    END IF;
    IF lp IN ('yes/no', 'true/false', 'on/off') THEN
        IF num IS NULL THEN RETURN txt; END IF;
        RETURN CASE WHEN num <> 0 THEN split_part(p, '/', 1) ELSE split_part(p, '/', 2) END;
    END IF;
    secs := vb_fmt_sections(vb_fmt_named(p));
    first := secs[1];
    IF vb_fmt_has(first, '0#') THEN
        IF num IS NULL THEN RETURN txt; END IF;
        RETURN vb_fmt_number(num, secs);
    END IF;
    IF vb_fmt_has(first, 'ymdhnsqwtcYMDHNSQWTC') THEN
        d := CASE WHEN num IS NOT NULL THEN vb_cdate(num) ELSE dt END;
        IF d IS NULL THEN RETURN txt; END IF;
        RETURN vb_fmt_date(d, first);
    END IF;
    IF vb_fmt_has(first, '@&<>') THEN
        RETURN vb_fmt_text(txt, first);
    END IF;
    IF num IS NOT NULL THEN
        RETURN vb_fmt_number(num, secs);
    END IF;
    RETURN vb_fmt_text(txt, first);
END $$;

CREATE OR REPLACE FUNCTION vb_format(v double precision, p text) RETURNS text LANGUAGE sql IMMUTABLE STRICT AS
$$ SELECT vb_fmt_any(v, NULL, vb_numtext(v), p) $$;
CREATE OR REPLACE FUNCTION vb_format(v timestamp, p text) RETURNS text LANGUAGE sql IMMUTABLE STRICT AS $$
SELECT CASE WHEN lower(p) IN ('general number', 'yes/no', 'true/false', 'on/off')
                 OR vb_fmt_has((vb_fmt_sections(vb_fmt_named(p)))[1], '0#')
            THEN vb_fmt_any(vb_oleserial(v), v, vb_cstr(v), p)
            ELSE vb_fmt_any(NULL, v, vb_cstr(v), p) END
$$;
CREATE OR REPLACE FUNCTION vb_format(v text, p text) RETURNS text LANGUAGE sql IMMUTABLE STRICT AS
$$ SELECT vb_fmt_any(vb_cdbl(v), vb_cdate(v), v, p) $$;
)SQL";
}  // namespace

// Builds the list in the order in which the statements must run: first the hand-written script,
// then the date parts for timestamp and text, then the number and timestamp forms that call them
// or the script's text functions, and last the number form of vb_instr. The generated part has 12
// date-part statements, 22 for the eleven text rows, 6 for the date-part rows and 1 for vb_instr,
// 41 together. Since each statement after the first is a CREATE OR REPLACE and the first has IF
// NOT EXISTS, the list can be run again on a database that already has the functions.
QStringList SqlDialect::PostgresFunctionStatements()
{
    // Every statement of the script begins a line with "CREATE"; no function body does.
    QStringList out;
    // The script holds Chinese characters in the date patterns of vb_cdate and in the month,
    // weekday and AM/PM names of the format functions. Decoding it as anything but UTF-8 would
    // break those patterns and names without an error here.
    const QString core = QString::fromUtf8(kCore);
    // Skips the line break that follows the opening of the raw string. If the script had no CREATE
    // at all, from would be -1 and the loop would not run.
    qsizetype from = core.indexOf(QLatin1String("CREATE "));
    while (from >= 0) {
        // The search includes the line break, so a CREATE in the middle of a line does not split a
        // statement. As from stands on the C, behind its own line break, the statement just begun
        // is not found again.
        const qsizetype next = core.indexOf(QLatin1String("\nCREATE "), from);
        // A statement reaches up to the next one, so SQL comments standing between two functions
        // become the tail of the earlier statement; they come after its semicolon and do no work
        // there. With from at 1 and the next line break before a CREATE at 200, the 200 characters
        // at 1 to 200 are taken and trimmed, and from becomes 201. For the last statement the
        // length is -1, which mid reads as everything to the end.
        out << core.mid(from, next < 0 ? -1 : next + 1 - from).trimmed();
        from = next < 0 ? -1 : next + 1;
    }
    // Collects the generated statements with exactly one on each line, because they are separated
    // at line breaks below. Unlike the script above, a template here must not contain a line break
    // inside a statement.
    QString sql;
    // Text functions also take numbers and dates, by their text as Basic's CStr gives it.
    struct TextFn
    {
        // Names both the function to create and the one its body calls. The two differ in argument
        // type: vb_left(double precision, ...) calls vb_left with the text from vb_cstr, and
        // PostgreSQL picks the script's text form for it. The form that takes the converted type
        // must therefore exist before the wrapper is created.
        const char *name;
        // Begins with a comma when it is not empty, as it is pasted directly behind the value's
        // type; an empty text gives a function of one argument. Counts and positions are double
        // precision as in the script's own forms, which round them through vb_cint, halves to the
        // even number: 2.5 becomes 2 and 3.5 becomes 4. PostgreSQL refuses to rename the
        // parameters of an existing function through CREATE OR REPLACE, so new names here need a
        // DROP first on a database already set up.
        const char *params;  // after the value
        // The same names as in params, in the same order and without types, passed on behind the
        // converted value. A name missing here would make the body call a form with fewer
        // arguments: vb_mid without n would take the rest of the text instead of n characters.
        const char *args;
        // Has to match the result of the function called, since the wrapper returns that value as
        // it is; vb_len, for example, gives an integer. CREATE OR REPLACE cannot change the result
        // type of an existing function, so a change here also needs a DROP first.
        const char *result;
    };
    // vb_mid stands here twice because its length is optional, and each number of arguments is a
    // function of its own in PostgreSQL. The first eleven rows rest on text forms in the script.
    // The six date-part rows rest on the timestamp forms generated from the parts table, so a new
    // date part needs a row in both tables and a matching name test in the loop below.
    static const TextFn fns[] = {
        {"vb_left", ", n double precision", ", n", "text"},
        {"vb_right", ", n double precision", ", n", "text"},
        {"vb_mid", ", st double precision", ", st", "text"},
        {"vb_mid", ", st double precision, n double precision", ", st, n", "text"},
        {"vb_len", "", "", "integer"},
        {"vb_trim", "", "", "text"},
        {"vb_ltrim", "", "", "text"},
        {"vb_rtrim", "", "", "text"},
        {"vb_ucase", "", "", "text"},
        {"vb_lcase", "", "", "text"},
        {"vb_replace", ", f text, w text", ", f, w", "text"},
        {"vb_year", "", "", "integer"},
        {"vb_month", "", "", "integer"},
        {"vb_day", "", "", "integer"},
        {"vb_hour", "", "", "integer"},
        {"vb_minute", "", "", "integer"},
        {"vb_second", "", "", "integer"},
    };
    // Pairs each function with the interval code that vb_datepart understands. Minutes are "n"
    // because "m" is the month: for 2024-05-06 10:30 vb_month gives 5 and vb_minute gives 30. A
    // code that vb_datepart does not know would give 0, not an error.
    static const char *const parts[][2] = {{"vb_year", "yyyy"}, {"vb_month", "m"},  {"vb_day", "d"},
                                           {"vb_hour", "h"},    {"vb_minute", "n"}, {"vb_second", "s"}};
    // Must run before the loop over the other table: the number forms of the date parts created
    // there call the timestamp forms created here, and their bodies are checked at creation.
    for (const auto &p : parts) {
        // One body serves both types, as vb_datepart has a timestamp and a text form and d's type
        // selects between them. The text form goes through vb_cdate, so vb_year('2024/1/5') gives
        // 2024; a text that is no date becomes NULL there, and the STRICT functions around it pass
        // the NULL on.
        for (const char *type : {"timestamp", "text"})
            sql += QStringLiteral("CREATE OR REPLACE FUNCTION %1(d %2) RETURNS integer LANGUAGE sql IMMUTABLE STRICT AS "
                                  "$$ SELECT vb_datepart('%3', d) $$;\n")
                       .arg(QLatin1String(p[0]), QLatin1String(type), QLatin1String(p[1]));
    }
    for (const TextFn &f : fns) {
        // Date parts are recognized by the start of the name, so a text function whose name began
        // like one of these would be treated as a date part as well. They get a number form only.
        // A timestamp form made here would replace the one from the parts table, and as vb_cdate
        // of a timestamp is again a timestamp, its body would call itself without end.
        const bool datePart = QByteArray(f.name).startsWith("vb_year") || QByteArray(f.name).startsWith("vb_mon")
                           || QByteArray(f.name).startsWith("vb_day") || QByteArray(f.name).startsWith("vb_hour")
                           || QByteArray(f.name).startsWith("vb_minute") || QByteArray(f.name).startsWith("vb_second");
        // Date parts read numbers as day counts; the text functions read numbers and dates as text.
        const QStringList types = datePart ? QStringList{QStringLiteral("double precision")}
                                           : QStringList{QStringLiteral("double precision"), QStringLiteral("timestamp")};
        // The type text must not be added to the list for the text functions: vb_cstr of a text is
        // a text, so the wrapper would have the signature of the script's own function, replace it
        // and call itself.
        for (const QString &type : types) {
            // A date part reads a number as days since 1899-12-30: vb_year(45000) goes through
            // 2023-03-15 and gives 2023. A text function works on the written form: vb_cstr turns
            // 1234.50 into '1234.5', so vb_len gives 6, and turns a timestamp into 'YYYY-MM-DD
            // HH:MM:SS', so vb_left of it with 4 gives the year. Numbers are written with at most
            // 15 significant digits, so the sum of 0.1 and 0.2 in double precision has the length
            // 3 of '0.3', not that of its longer binary neighbour.
            const QString value = datePart ? QStringLiteral("vb_cdate(v)") : QStringLiteral("vb_cstr(v)");
            // The vb_left row with double precision becomes vb_left(v double precision, n double
            // precision) with the body SELECT vb_left(vb_cstr(v), n). The place %1 occurs twice
            // and is filled with the same name both times. Handing over all six texts in one arg
            // call fills the places in a single pass, so an inserted text is not searched for
            // further places. STRICT returns NULL without running the body when one of the
            // arguments is NULL.
            sql += QStringLiteral("CREATE OR REPLACE FUNCTION %1(v %2%3) RETURNS %4 LANGUAGE sql IMMUTABLE STRICT AS "
                                  "$$ SELECT %1(%5%6) $$;\n")
                       .arg(QLatin1String(f.name), type, QLatin1String(f.params), QLatin1String(f.result), value,
                            QLatin1String(f.args));
        }
    }
    // Written out by itself because the value is the second argument here, while the loop puts it
    // first. The number is searched as text: vb_instr(1, 12034, '0') looks in '12034' and gives 3.
    // The call inside has a text in second place and so reaches the script's function, not this
    // one.
    sql += QStringLiteral(
        "CREATE OR REPLACE FUNCTION vb_instr(st double precision, s double precision, f text) RETURNS integer "
        "LANGUAGE sql IMMUTABLE STRICT AS $$ SELECT vb_instr(st, vb_cstr(s), f) $$;\n");
    // Each generated statement ends with a line break, which would leave an empty piece after the
    // last one; an empty entry would reach the caller as a statement without content. Appending in
    // order keeps the functions that are called ahead of those that call them.
    for (const QString &line : sql.split(QLatin1Char('\n'), Qt::SkipEmptyParts))
        out << line;
    return out;
}

// The separator has to be a line break: a statement from the script may end in a "--" comment that
// belonged to the next function, and such a comment runs to the end of its line. Joined by a
// space, it would swallow the CREATE that follows. The statements carry their own semicolons, so
// none are added here.
QString SqlDialect::PostgresFunctionsSql() { return PostgresFunctionStatements().join(QLatin1Char('\n')) + QLatin1Char('\n'); }
