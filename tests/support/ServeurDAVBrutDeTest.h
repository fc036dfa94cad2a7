// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <chrono>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

// An HTTPS server on 127.0.0.1, with a certificate of the test authority, that answers the WebDAV
// methods cpp-httplib's server refuses (PROPFIND, MOVE...) as a test dictates, as a broken or
// hostile server would: each method has its reply, whose body it streams in pieces without holding
// it, counting the body bytes the connection took. It records every request. One connection at a
// time, closed after its reply; no login is asked. A reply may also trickle its body, never come,
// or be cut off (the connection closed without a word). The reply to HEAD sends no body; its
// Content-Length is the body's length all the same.
class ServeurDAVBrutDeTest {
public:
    struct Requete {
        std::string methode;
        std::string chemin;
        std::vector<std::string> entetes; // the header lines as received, without line ends
        [[nodiscard]] bool aLaLigne(const std::string& ligne) const;
    };

    // The body is `debut`, then `motif` `repetitions` times, then `fin`.
    struct Reponse {
        int statut = 200;
        std::string debut;
        std::string motif = {};
        std::int64_t repetitions = 0;
        std::string fin = {};
        // Each body byte after this pause; 0 sends the body at once.
        std::chrono::milliseconds pauseParOctet{0};
        // What comes instead of a reply.
        enum class Maniere : std::uint8_t { repondre, seTaire, couper };
        Maniere maniere = Maniere::repondre;
    };

    ServeurDAVBrutDeTest();
    ~ServeurDAVBrutDeTest();
    ServeurDAVBrutDeTest(const ServeurDAVBrutDeTest&) = delete;
    ServeurDAVBrutDeTest& operator=(const ServeurDAVBrutDeTest&) = delete;

    // Empty when it listens; otherwise why not.
    [[nodiscard]] const std::string& echec() const;
    [[nodiscard]] int port() const;
    // The reply to every request of that method; a method without one is answered 404.
    void repondre(const std::string& methode, Reponse reponse);
    // The reply to requests of that method for that path (as sent, percent-encoded), before the
    // method's own.
    void repondre(const std::string& methode, const std::string& chemin, Reponse reponse);
    // The reply to the next request of that method only, before any other; several wait in order.
    void repondreUneFois(const std::string& methode, Reponse reponse);
    [[nodiscard]] std::vector<Requete> requetes() const;
    // The body bytes of all replies that the connections took.
    [[nodiscard]] std::int64_t octetsDeCorpsEnvoyes() const;

private:
    struct Etat;
    std::unique_ptr<Etat> etat;
};
