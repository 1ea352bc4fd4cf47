#pragma once
// The account-set entry that stands in for the account-set window until that window is
// built: opens the default account set of the manager's list DBList (the row marked IsDft,
// else the first), asks the login and hands the set to the main window. For a server the
// row's DBName is the database, for local files its DBSource is the file.
//
// Returns the window's ModalResult: 2 when an account set was opened and the operator
// logged in, 0 otherwise (after a message).

int OpenDefaultAccountSet();
