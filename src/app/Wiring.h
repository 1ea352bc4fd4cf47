#pragma once
// The one place where the program is put together: every slot, hook and window opener
// through which a lower layer reaches a higher one is filled here, once, before anything
// opens. No window constructor and no data load registers anything.
void WireApplication();

// The record input forms: their openers, and what they use of the shell, the goods and the
// bill layers (RecordFormWiring.cpp).
void WireRecordForms();
