#pragma once
// What identifies this run to the operation log and the database services: the login name
// of the user, the computer's name and a host's dotted address. Nothing here shows a
// message or fails its caller: every failure gives the empty text.

#include <QString>

// The login name of the user running the program ("USER", else "LOGNAME", else
// "USERNAME" of the environment); "" when none is set.
QString GetWinUserName();
// This computer's host name.
QString GetLocalComputerName();
// The first IPv4 address of a host, as dotted numbers. An empty name means this computer:
// its first non-loopback IPv4 address (the loopback address when it has no other). A name
// is looked up without surrounding blanks; a dotted address gives itself. "" when the host
// cannot be resolved.
QString GetHostIP(const QString &hostName = QString());
