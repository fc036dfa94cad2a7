// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>
#include <QUrl>

#include <chrono>
#include <map>
#include <memory>
#include <string>
#include <vector>

// An HTTPS server on a loopback address, with a certificate of the test authority, that records
// every request and answers from a table of replies (200 with "{}" when none fits).
class ServeurHTTPSDeTest {
public:
    struct Requete {
        std::string methode;
        std::string chemin;
        std::map<std::string, std::string> entetes = {}; // names in lower case
        std::string corps;
        int portDuClient = 0;
        std::multimap<std::string, std::string> parametres; // of the query, decoded
        [[nodiscard]] bool aLEntete(const std::string& nom) const { return entetes.count(nom) != 0; }
    };

    enum class Maniere {
        normale,
        coupee,  // the status line and headers, part of the body, then the connection closes
        retenue, // nothing until liberer() or the end of the server
    };

    struct Reponse {
        int statut = 200;
        std::string corps = "{}";
        Maniere maniere = Maniere::normale;
        std::chrono::milliseconds delai{0}; // waited before answering
        std::map<std::string, std::string> entetes = {};
    };

    // The host is an address of the loopback network ("127.0.0.1", "127.0.0.2"...).
    explicit ServeurHTTPSDeTest(const std::string& hote = "127.0.0.1");
    ~ServeurHTTPSDeTest();
    ServeurHTTPSDeTest(const ServeurHTTPSDeTest&) = delete;
    ServeurHTTPSDeTest& operator=(const ServeurHTTPSDeTest&) = delete;

    // https://host:port/ followed by the path.
    [[nodiscard]] QUrl adresse(const QString& chemin = {}) const;
    // The reply to requests of this method and path ("POST", "/api/v1/packs").
    void repondre(const std::string& methode, const std::string& chemin, Reponse reponse);
    void repondreATout(Reponse reponse);
    // The reply to the next request of this method and path only, before the table's; several
    // calls make a queue.
    void repondreUneFois(const std::string& methode, const std::string& chemin, Reponse reponse);
    // Lets the held requests go; they are answered 503.
    void liberer();
    // Waits until at least `nombre` requests have arrived (a minute at most).
    bool attendreDesRequetes(std::size_t nombre);

    [[nodiscard]] std::vector<Requete> requetes() const;
    // The largest number of requests that were being answered at the same time.
    [[nodiscard]] int concurrenceMaximale() const;

    // The test authority's certificate, made once per test program.
    static QString autorite();

private:
    struct Etat;
    std::unique_ptr<Etat> etat;
};
