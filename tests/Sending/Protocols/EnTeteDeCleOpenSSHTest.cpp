// SPDX-License-Identifier: GPL-3.0-or-later
#include "Sending/Protocols/EnTeteDeCleOpenSSH.h"
#include "Sending/Protocols/HoteInconnu.h"
#include "Sending/Protocols/ValidateurDHote.h"

#include "support/ProcessusDePair.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

// A private key made by ssh-keygen, in OpenSSH's format unless `format` says otherwise.
QByteArray cleFaite(const QString& type, const QString& phrase, const QString& format = u"RFC4716"_s)
{
    QTemporaryDir dossier;
    const QString fichier = dossier.path() + u"/cle"_s;
    QStringList arguments{u"-q"_s, u"-t"_s, type, u"-N"_s, phrase, u"-m"_s, format, u"-f"_s, fichier};
    if (type == u"rsa"_s)
        arguments << u"-b"_s << u"1024"_s;
    if (const QString e = executer(u"ssh-keygen"_s, arguments); !e.isEmpty()) {
        ADD_FAILURE() << e.toStdString();
        return {};
    }
    QFile cle(fichier);
    return cle.open(QIODevice::ReadOnly) ? cle.readAll() : QByteArray();
}

TEST(AnOpenSSHKeyHeader, tellsTheKindAndWhetherAPassphraseProtectsIt)
{
    const struct {
        QString type;
        QString phrase;
        QString nom;
    } cas[] = {
        {u"ed25519"_s, {}, u"ssh-ed25519"_s},
        {u"ed25519"_s, u"secret"_s, u"ssh-ed25519"_s},
        {u"rsa"_s, {}, u"ssh-rsa"_s},
        {u"rsa"_s, u"secret"_s, u"ssh-rsa"_s},
        {u"ecdsa"_s, {}, u"ecdsa-sha2-nistp256"_s},
    };
    for (const auto& c : cas) {
        SCOPED_TRACE(QString(c.type + u' ' + c.phrase).toStdString());
        const std::optional<EnTeteDeCleOpenSSH> entete = lireEnTeteDeCle(cleFaite(c.type, c.phrase));
        ASSERT_TRUE(entete.has_value());
        EXPECT_EQ(entete->type, c.nom);
        EXPECT_EQ(entete->chiffree, !c.phrase.isEmpty());
    }
}

TEST(AnOpenSSHKeyHeader, isNotFoundInOtherFormatsOrDamagedTexts)
{
    const QByteArray bonne = cleFaite(u"ed25519"_s, {});
    ASSERT_TRUE(lireEnTeteDeCle(bonne).has_value());
    // Blank lines and spaces around the text do not matter.
    EXPECT_TRUE(lireEnTeteDeCle("\n\n  " + bonne + "  \n").has_value());

    QByteArray tronquee = bonne;
    tronquee.truncate(bonne.indexOf('\n') + 1 + 60);
    tronquee += "\n-----END OPENSSH PRIVATE KEY-----\n";
    QByteArray abimee = bonne;
    abimee[bonne.indexOf('\n') + 5] = '*';
    QByteArray sansFin = bonne;
    sansFin.truncate(bonne.indexOf("-----END"));
    const QByteArray textes[] = {
        cleFaite(u"rsa"_s, {}, u"PEM"_s),
        cleFaite(u"rsa"_s, {}, u"PKCS8"_s),
        tronquee,
        abimee,
        sansFin,
        "-----BEGIN OPENSSH PRIVATE KEY-----\n-----END OPENSSH PRIVATE KEY-----\n",
        {},
    };
    for (const QByteArray& texte : textes) {
        SCOPED_TRACE(texte.left(80).toStdString());
        EXPECT_FALSE(lireEnTeteDeCle(texte).has_value());
    }
}

TEST(AHostKeyFingerprint, isTheUnpaddedBase64OfTheDigest)
{
    const QByteArray condense = QByteArray::fromHex("00ff10");
    EXPECT_EQ(empreinteSHA256(condense), u"SHA256:AP8Q"_s);
    EXPECT_EQ(empreinteSHA256(QByteArray(32, '\xfb')), u"SHA256:+/v7+/v7+/v7+/v7+/v7+/v7+/v7+/v7+/v7+/v7+/s"_s);
}

TEST(AHostKeyCheck, acceptsAnyKeyWithoutRecordAndOnlyTheExactRecordOtherwise)
{
    const QByteArray condense(32, '\x01');
    const QString texte = empreinteSHA256(condense);

    ValidateurDHote libre{QString()};
    EXPECT_EQ(libre.empreinte(), std::nullopt);
    libre.verifier(condense);
    EXPECT_EQ(libre.empreinte(), texte);

    ValidateurDHote exact(texte);
    EXPECT_NO_THROW(exact.verifier(condense));
    for (const QString& autre :
        QStringList{texte.toLower(), texte + u"="_s, texte + u" "_s, empreinteSHA256(QByteArray(32, 2))}) {
        ValidateurDHote validateur(autre);
        EXPECT_THROW(validateur.verifier(condense), HoteInconnu) << autre.toStdString();
        EXPECT_EQ(validateur.empreinte(), texte);
    }
}

} // namespace
