// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QJsonObject>
#include <QProcess>
#include <QString>
#include <QStringList>

// The local stand-in of the remote service, started for a test on a free loopback port with a
// certificate of the test authority, and stopped with the object. The process ends with the
// test program too, even when it crashes.
class StandInDuService {
public:
    // `modeTest`: also serve the test controls under /test/.
    explicit StandInDuService(bool modeTest = true);
    // Started with the arguments of its command line as they are given (its certificate and key
    // among them; "--port 0" for a free port).
    explicit StandInDuService(const QStringList& arguments);
    ~StandInDuService();
    StandInDuService(const StandInDuService&) = delete;
    StandInDuService& operator=(const StandInDuService&) = delete;

    // Whether it listens; otherwise `erreur` says why.
    [[nodiscard]] bool pret() const { return port > 0; }
    [[nodiscard]] const QString& erreur() const { return raison; }

    // "https://127.0.0.1:<port>", without a final slash.
    [[nodiscard]] QString adresse() const;
    [[nodiscard]] int portEcoute() const { return port; }

    // The test authority's certificate (PEM), the one the clients must trust.
    [[nodiscard]] static QString certificatDeLAutorite();

    // What the stand-in answered to `envoyer`.
    struct Reponse {
        int statut = 0;    // 0 when no reply came
        QJsonObject objet; // the body, when it is a JSON object
        QString location;  // the "Location" header of a redirection
    };
    // One request of the test itself (a test control, a page a browser would open), over an HTTPS
    // client of its own that trusts the test authority and follows no redirection. `cible` is the
    // path and query without the leading slash, "test/last-code?email=a%40b.fr".
    [[nodiscard]] Reponse envoyer(const QByteArray& methode, const QString& cible, const QJsonObject& corps = {}) const;

private:
    void demarrer(const QStringList& arguments);

    QProcess processus;
    int port = 0;
    QString raison;
};
