// SPDX-License-Identifier: GPL-3.0-or-later
#include "App/ArgumentsDeLancement.h"

#include <QDir>

#include <algorithm>

using namespace Qt::StringLiterals;

namespace {
enum class Genre { option, lien, adresseDeFichier, autreAdresse, chemin };

Genre genre(const QString& argument)
{
    if (argument.startsWith(u'-'))
        return Genre::option;
    if (argument.startsWith(u"pictavo:"_s, Qt::CaseInsensitive))
        return Genre::lien;
    if (argument.startsWith(u"file:"_s, Qt::CaseInsensitive))
        return Genre::adresseDeFichier;
    // "scheme:…" with a scheme of two characters at least (one letter would be a drive).
    const qsizetype deuxPoints = argument.indexOf(u':');
    if (deuxPoints > 1 && argument.at(0).isLetter()) {
        const QStringView schema = QStringView(argument).first(deuxPoints);
        if (std::all_of(schema.begin(), schema.end(),
                [](QChar c) { return c.isLetterOrNumber() || c == u'+' || c == u'-' || c == u'.'; }))
            return Genre::autreAdresse;
    }
    return Genre::chemin;
}

QString absolu(const QString& chemin, const QString& dossierCourant)
{
    return QDir::cleanPath(QDir(dossierCourant).absoluteFilePath(chemin));
}
} // namespace

ArgumentsDeLancement ArgumentsDeLancement::trier(const QStringList& arguments, const QString& dossierCourant)
{
    ArgumentsDeLancement tries;
    for (const QString& argument : arguments) {
        if (argument.isEmpty())
            continue;
        switch (genre(argument)) {
        case Genre::lien: tries.liens.append(argument); break;
        case Genre::adresseDeFichier: {
            const QUrl adresse(argument);
            // A file of another machine ("file://host/...") is not ours to open.
            const bool deCetteMachine = adresse.host().isEmpty() || adresse.host() == u"localhost"_s;
            if (adresse.isValid() && adresse.isLocalFile() && deCetteMachine && !adresse.toLocalFile().isEmpty())
                tries.fichiers.append(QUrl::fromLocalFile(QDir::cleanPath(adresse.toLocalFile())));
            break;
        }
        case Genre::chemin: tries.fichiers.append(QUrl::fromLocalFile(absolu(argument, dossierCourant))); break;
        case Genre::option:
        case Genre::autreAdresse: break;
        }
    }
    return tries;
}

QStringList ArgumentsDeLancement::pourTransmettre(const QStringList& arguments, const QString& dossierCourant)
{
    QStringList transmis;
    for (const QString& argument : arguments)
        transmis.append(
            !argument.isEmpty() && genre(argument) == Genre::chemin ? absolu(argument, dossierCourant) : argument);
    return transmis;
}
