// SPDX-License-Identifier: GPL-3.0-or-later
#include "Models/Formats/ObjetJsonOrdonne.h"

#include <QJsonArray>
#include <QJsonDocument>

QByteArray texteJson(const QJsonValue& valeur)
{
    // QJsonDocument writes only objects and arrays: a one-element array, without its brackets.
    const QByteArray tableau = QJsonDocument(QJsonArray{valeur}).toJson(QJsonDocument::Compact);
    return tableau.mid(1, tableau.size() - 2);
}

ObjetJsonOrdonne::ObjetJsonOrdonne(std::initializer_list<std::pair<QString, QJsonValue>> liste)
{
    membres.reserve(qsizetype(liste.size()));
    for (const auto& [nom, valeur] : liste)
        ajouter(nom, valeur);
}

void ObjetJsonOrdonne::ajouter(const QString& nom, const QJsonValue& valeur)
{
    membres.append({texteJson(nom), texteJson(valeur)});
}

void ObjetJsonOrdonne::ajouter(const QString& nom, const ObjetJsonOrdonne& objet)
{
    membres.append({texteJson(nom), objet.octets()});
}

QByteArray ObjetJsonOrdonne::octets() const
{
    QByteArray texte("{");
    for (const auto& [nom, valeur] : membres) {
        if (texte.size() > 1)
            texte += ',';
        texte += nom + ':' + valeur;
    }
    return texte + '}';
}

QJsonObject ObjetJsonOrdonne::versObjet() const
{
    return QJsonDocument::fromJson(octets()).object();
}
