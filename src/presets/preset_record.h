#pragma once

#include "transfer_settings.h"

#include <QByteArray>

namespace pakuro {

// The one line a slot file holds: the four texts between double quotes,
// the six check states in decimal, "," between the fields, CR LF after,
// in the locale's encoding and nothing else. Texts are written as they
// are; call requireStorable first, since a double quote inside a text
// would end it early when the record is read back.
QByteArray formatRecord(const TransferSettings &settings);

// Throws 380 naming the slot file at path when a text of settings holds a
// double quote, which no record can carry.
void requireStorable(const TransferSettings &settings, const QString &path);

} // namespace pakuro
