-- The version of a bill header: every change of a stored header (edit, audit, execution,
-- reference mark, delete, void, the figures other bills recompute on it) moves it on by
-- one, inside the same statement that claims the row. A workstation writes a bill only
-- while the stored version is the one it loaded; otherwise another one changed it meanwhile.
ALTER TABLE JXC_Order ADD RowVer INT DEFAULT 0;
ALTER TABLE JXC_IOCK ADD RowVer INT DEFAULT 0;
ALTER TABLE JXC_SFB ADD RowVer INT DEFAULT 0;
ALTER TABLE SC_JHD ADD RowVer INT DEFAULT 0;
ALTER TABLE SC_JGD ADD RowVer INT DEFAULT 0;
ALTER TABLE SC_FYD ADD RowVer INT DEFAULT 0;
ALTER TABLE SC_YSD ADD RowVer INT DEFAULT 0;
ALTER TABLE CW_Cert ADD RowVer INT DEFAULT 0;
