// SPDX-License-Identifier: GPL-3.0-or-later
#include "support/StandInDuService.h"

#include "support/AutoriteDeTest.h"
#include "support/CheminsDesTests.h"
#include "support/ProcessusDePair.h"

#include <QDeadlineTimer>
#include <QJsonDocument>

#include <httplib.h>

#include <algorithm>
#include <csignal>

#include <sys/prctl.h>

using namespace Qt::StringLiterals;

StandInDuService::StandInDuService(bool modeTest)
{
    const QString certificats = AutoriteDeTest::dossier();
    if (certificats.isEmpty()) {
        raison = u"the test certificate authority could not be made"_s;
        return;
    }
    QStringList arguments{
        u"--port"_s, u"0"_s, u"--cert"_s, certificats + u"/server.pem"_s, u"--key"_s, certificats + u"/server.key"_s};
    if (modeTest)
        arguments.append(u"--test"_s);
    demarrer(arguments);
}

StandInDuService::StandInDuService(const QStringList& arguments)
{
    demarrer(arguments);
}

void StandInDuService::demarrer(const QStringList& arguments)
{
    // Runs in the child before the program is loaded. The kernel sends the signal when the thread
    // that started the child ends, so that thread has to outlive the use of the object.
    processus.setChildProcessModifier([] { ::prctl(PR_SET_PDEATHSIG, SIGKILL); });
    processus.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    processus.start(QString::fromUtf8(CheminsDesTests::programmeDuStandIn()), arguments);

    const QDeadlineTimer delai(ProcessusDePair::attenteDeDemarrage());
    QByteArray sortie;
    while (!delai.hasExpired() && processus.state() != QProcess::NotRunning && !sortie.contains('\n')) {
        // Waits at most one second at a time, so that the loop's conditions are looked at again
        // even when nothing is printed.
        processus.waitForReadyRead(static_cast<int>(std::min<qint64>(delai.remainingTime(), 1000)));
        sortie += processus.readAllStandardOutput();
    }
    const QByteArray ligne = sortie.left(sortie.indexOf('\n')).trimmed();
    // "LISTENING 45123" gives 45123: the prefix takes ten characters. Text that is not a number
    // gives 0 and counts as a failure.
    if (!ligne.startsWith("LISTENING ") || (port = ligne.mid(10).toInt()) <= 0) {
        port = 0;
        raison = (processus.state() == QProcess::NotRunning
                         ? u"the stand-in ended (exit code %1) before it listened"_s.arg(processus.exitCode())
                         : u"the stand-in did not listen within %1 s"_s.arg(
                             ProcessusDePair::attenteDeDemarrage().count() / 1000))
            + u" (its errors are above); it printed: "_s + QString::fromUtf8(sortie);
    }
}

StandInDuService::~StandInDuService()
{
    if (processus.state() == QProcess::NotRunning)
        return;
    processus.terminate();
    if (!processus.waitForFinished(5000)) {
        processus.kill();
        processus.waitForFinished(5000);
    }
}

QString StandInDuService::adresse() const
{
    return u"https://127.0.0.1:%1"_s.arg(port);
}

QString StandInDuService::certificatDeLAutorite()
{
    return AutoriteDeTest::dossier() + u"/ca.pem"_s;
}

StandInDuService::Reponse StandInDuService::envoyer(
    const QByteArray& methode, const QString& cible, const QJsonObject& corps) const
{
    httplib::SSLClient client("127.0.0.1", port);
    client.set_ca_cert_path(certificatDeLAutorite().toLocal8Bit().constData());
    client.enable_server_certificate_verification(true);
    client.set_read_timeout(30, 0);
    const std::string chemin = '/' + cible.toStdString();
    const std::string texte = QJsonDocument(corps).toJson(QJsonDocument::Compact).toStdString();
    // The body goes out with PUT and POST alone, and a method other than the three named is sent
    // as POST.
    httplib::Result resultat = methode == "GET" ? client.Get(chemin)
        : methode == "DELETE"                   ? client.Delete(chemin)
        : methode == "PUT"                      ? client.Put(chemin, texte, "application/json")
                                                : client.Post(chemin, texte, "application/json");
    Reponse reponse;
    // No reply, a refused certificate included, leaves `statut` at 0.
    if (!resultat)
        return reponse;
    reponse.statut = resultat->status;
    reponse.objet = QJsonDocument::fromJson(QByteArray::fromStdString(resultat->body)).object();
    reponse.location = QString::fromStdString(resultat->get_header_value("Location"));
    return reponse;
}
