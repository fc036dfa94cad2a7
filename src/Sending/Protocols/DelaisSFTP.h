// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <chrono>

// How long the SFTP destination waits for the server before it gives the connection up.
struct DelaisSFTP {
    // The TCP connection and each step of the handshake.
    std::chrono::milliseconds connexion = std::chrono::seconds(30);
    // One request: attributes, folder creation, opening a file, closing it after an upload, one
    // listing, one removal.
    std::chrono::milliseconds requete = std::chrono::seconds(60);
    // Writing one chunk of an upload.
    std::chrono::milliseconds bloc = std::chrono::seconds(120);
    // Closing the remote file after an upload failed.
    std::chrono::milliseconds fermetureApresEchec = std::chrono::seconds(10);
};
