#pragma once

#include "db/connection.h"

#include <memory>

// The database server (PostgreSQL through libpq) that several workstations share.
namespace tarvela::db {

// See Connection::openServer.
std::unique_ptr<Connection> connectServer(const QString& address);

// "host/base" for an address, without connecting.
QString serverDisplayName(const QString& address);

// The address without the password it may carry (postgresql://usuario:clave@host/base), for
// messages and windows.
QString addressWithoutPassword(const QString& address);

} // namespace tarvela::db
