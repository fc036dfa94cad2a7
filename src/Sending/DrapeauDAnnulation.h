// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <stop_token>

// The stop request of one send batch (or of one FTP transfer): raised on the main thread, read
// there and on transfer threads. Once raised it stays raised; a new batch gets a new flag. Safe
// on any thread.
class DrapeauDAnnulation {
public:
    void lever() { source.request_stop(); }
    [[nodiscard]] bool leve() const { return source.stop_requested(); }
    // For tasks and waits that end when the flag is raised.
    [[nodiscard]] std::stop_token jeton() const { return source.get_token(); }

private:
    std::stop_source source;
};
