// SPDX-License-Identifier: GPL-3.0-or-later
#include "Sending/Protocols/FTP.h"

#include "EchecDEnvoi.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

ServeurDEnvoi serveurFTP(const QString& adresse, qint64 port, bool tls)
{
    ServeurDEnvoi serveur;
    serveur.protocole = ProtocoleDEnvoi::ftp;
    serveur.adresse = adresse;
    serveur.port = port;
    serveur.tls = tls;
    return serveur;
}

TEST(TheFTPBaseURL, usesImplicitTLSOnlyOnPort990AndTrimsTheAddress)
{
    const struct {
        QString adresse;
        qint64 port;
        bool tls;
        QByteArray url;
    } cas[] = {
        {u"ftp.example.org"_s, 21, false, "ftp://ftp.example.org:21/"},
        {u"ftp.example.org"_s, 21, true, "ftp://ftp.example.org:21/"}, // explicit TLS, asked for by option
        {u"ftp.example.org"_s, 990, true, "ftps://ftp.example.org:990/"},
        {u"ftp.example.org"_s, 990, false, "ftp://ftp.example.org:990/"},
        {u"  127.0.0.1 \n"_s, 2121, false, "ftp://127.0.0.1:2121/"},
        {u"::1"_s, 21, false, "ftp://[::1]:21/"},
        {u"[::1]"_s, 21, false, "ftp://[::1]:21/"},
    };
    for (const auto& c : cas)
        EXPECT_EQ(FTP::urlDeBase(serveurFTP(c.adresse, c.port, c.tls)), c.url) << c.adresse.toStdString();
}

TEST(TheFTPPathURL, encodesEachComponentAndMarksAbsolutePathsWithAnEncodedSlash)
{
    const struct {
        QString chemin;
        bool dossier;
        QByteArray suite;
    } cas[] = {
        {u"/photos/2024/a b.jpg"_s, false, "%2Fphotos/2024/a%20b.jpg"},
        {u"/"_s, true, "%2F/"},
        {u"photos"_s, true, "photos/"},
        {u""_s, true, ""},
        {u"/a//./b/"_s, false, "%2Fa/b"},
        {u"été/x~y_z-1.jpg"_s, false, "%C3%A9t%C3%A9/x~y_z-1.jpg"},
        {u"a#b?c%d;type=a"_s, false, "a%23b%3Fc%25d%3Btype%3Da"},
    };
    const ServeurDEnvoi serveur = serveurFTP(u"h"_s, 21, false);
    for (const auto& c : cas)
        EXPECT_EQ(FTP::urlDuChemin(serveur, c.chemin, c.dossier), "ftp://h:21/" + c.suite) << c.chemin.toStdString();
}

TEST(AnFTPListing, givesTheBareNamesInTheServersOrder)
{
    const struct {
        QByteArray sortie;
        QStringList noms;
    } cas[] = {
        {"a.jpg\r\nb.jpg\r\n.\r\n..\r\n", {u"a.jpg"_s, u"b.jpg"_s}},
        {"dossier/c.jpg\nd/\n", {u"c.jpg"_s, u"d"_s}},
        {"   \r\n\t\n", {}},
        {"\t x y.jpg  \n", {u"x y.jpg"_s}},
        {"un\vdeux\fx\rtrois\xC2\x85quatre\xE2\x80\xA8"
         "cinq",
            {u"un"_s, u"deux"_s, u"x"_s, u"trois"_s, u"quatre"_s, u"cinq"_s}},
        {"\xFF.jpg\n", {u"\uFFFD.jpg"_s}},
        {"", {}},
    };
    for (const auto& c : cas)
        EXPECT_EQ(FTP::nomsDuListage(c.sortie), c.noms) << c.sortie.toStdString();
}

TEST(AnFTPDestination, refusesControlCharactersInRemotePathsBeforeConnecting)
{
    // Nothing listens on this port: an operation that went to the network would fail otherwise.
    FTP ftp(serveurFTP(u"127.0.0.1"_s, 1, false), {});
    const ErreurDEnvoi controle = ErreurDEnvoi::autre(
        u"Le chemin distant contient un caractère de contrôle (retour à la ligne, tabulation…) qu'un serveur FTP ne "
        u"peut pas recevoir."_s);
    const QString injection = u"/photos\r\nDELE /autre.jpg"_s;
    EXPECT_EQ(echecDe(ftp.creerDossier(injection)), controle);
    EXPECT_EQ(echecDe(ftp.supprimer(injection)), controle);
    EXPECT_EQ(echecDe(ftp.envoyer(u"/etc/hostname"_s, injection, 0, {})), controle);
    EXPECT_EQ(echecDe(ftp.lister(u"a\tb"_s)), controle);
    EXPECT_EQ(echecDe(ftp.tailleDistante(u"a\u0085b"_s)), controle);
    for (const QString& sain : {u"/été/a b.jpg"_s, u"/x\u2028y"_s})
        EXPECT_NO_THROW(FTP::verifierLeChemin(sain)) << sain.toStdString();
    // The same path without the line break reaches the network, and finds nobody.
    EXPECT_EQ(echecDe(ftp.creerDossier(u"/photos"_s)), ErreurDEnvoi::injoignable());
    // A local file that cannot be read (absent, or a folder) stops the upload before any connection.
    for (const QString& introuvable : {u"/nonexistent/a.jpg"_s, u"/tmp"_s})
        EXPECT_EQ(
            echecDe(ftp.envoyer(introuvable, u"/a.jpg"_s, 0, {})), ErreurDEnvoi::autre(u"Fichier introuvable."_s));
}

} // namespace
