#pragma once
// The message command of the document and picker windows: nothing is sent; the pointer a
// long operation left busy is given back.

// Restores the default mouse pointer (every override the application still carries).
void ProcSendMsg();
