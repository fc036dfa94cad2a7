// SPDX-License-Identifier: GPL-3.0-or-later
#include "service-standin/ReponseHttp.h"

#include <QJsonDocument>
#include <QString>

// Builds answers for JSON, HTML pages and redirections, each starting from a default answer and
// filling in only the fields its kind needs. objet goes the other way and parses the body back
// into JSON.
ReponseHttp ReponseHttp::json(int statut, const QJsonObject& objet)
{
    ReponseHttp reponse;
    reponse.statut = statut;
    reponse.corps = QJsonDocument(objet).toJson(QJsonDocument::Compact);
    return reponse;
}

ReponseHttp ReponseHttp::page(int statut, const QString& html)
{
    ReponseHttp reponse;
    reponse.statut = statut;
    reponse.typeDeContenu = "text/html; charset=utf-8";
    reponse.corps = html.toUtf8();
    return reponse;
}

ReponseHttp ReponseHttp::vers(const QByteArray& adresse)
{
    ReponseHttp reponse;
    reponse.statut = 302;
    reponse.typeDeContenu = "text/plain";
    reponse.redirection = adresse;
    return reponse;
}

QJsonObject ReponseHttp::objet() const
{
    // A body that is not a JSON object, such as an HTML page or an empty body, gives an empty
    // object, not an error.
    return QJsonDocument::fromJson(corps).object();
}
