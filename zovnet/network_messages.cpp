#include "zovnet/network_messages.h"

#include "platform/cp1252.h"

#include <charconv>
#include <vector>

namespace zov::zovnet::messages {

using namespace zov::platform::literals;

namespace {

// An integer right-justified in `width` columns, as the Fortran Iw edit gives it.
std::string integerField(long long value, int width) {
    char buffer[24];
    auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, value);
    std::string digits(buffer, end);
    if (static_cast<int>(digits.size()) > width)
        return std::string(width, '*');
    return std::string(width - digits.size(), ' ') + digits;
}

// The start every fault line of a sight or levelling shares.
std::string observationFault(int line, std::string_view station, std::string_view target) {
    std::string text(" Linie ");
    text += std::to_string(line);
    text += ": Opst.: ";
    text += station;
    text += ", Sigte: ";
    text += target;
    return text;
}

// A field of a sight or levelling that is no number.
std::string unreadableField(int line, std::string_view station, std::string_view target,
                            std::string_view what) {
    std::string text = observationFault(line, station, target);
    text += ", ulæselig "_cp;
    text += what;
    return text;
}

} // namespace

std::string sameCoordinates(std::string_view station, std::string_view target) {
    std::string line("Samme koord. til 2 punkter: Opstilling : "_cp);
    line += station;
    line += " Sigte: "_cp;
    line += target;
    return line;
}

std::string provisionalNotComputed(std::string_view point) {
    std::string line("Foreløbige koordinater kunne ikke beregnes til pkt. : "_cp);
    line += point;
    return line;
}

std::string matrixSpaceExceeded(long long limit) {
    std::string line("Der er ikke plads til normalligningerne ! (max. antal = "_cp);
    line += integerField(limit, 7);
    line += ")";
    return line;
}

std::string iterationsComputed(int iteration) {
    std::string line(" NB:"_cp);
    line += integerField(iteration, 3);
    line += " iterationer beregnet !,"_cp;
    line += " Tryk  <Cancel>  for at afslutte"_cp;
    return line;
}

std::string notConverged(int iterations) {
    std::string line(" Udjævningen konvergerer ikke efter"_cp);
    line += integerField(iterations, 3);
    line += " iterationer ! Beregning afbrudt"_cp;
    return line;
}

std::string pointUndetermined(std::string_view point) {
    std::string line(" NB: Punktet kan ikke bestemmes i udjævningen, pkt. : "_cp);
    line += point;
    return line;
}

std::string_view tooManyNewPointsFreeNetwork() {
    return "For mange nye punkter (frit net)!"_cp;
}

std::string_view mixedDirectionsWithoutOrientation() {
    return "NB: ingen rene afstandsobs. i en opst. med blandede retnings- og afstandsobs.!"_cp;
}

std::string_view withoutRedundancy() {
    return " NB: Nettet har ingen overbestemmelser - middelfejl kan ikke beregnes"_cp;
}

std::string_view noObservations() {
    return "Der er ikke opgivet observationer. Beregning kan ikke gennemføres !"_cp;
}

std::string_view planningNetworkWithoutCoordinates() {
    return "Der er ikke opgivet foreløbige koord. til alle punkter i nettet. Planlægningsnet !"_cp;
}

std::string_view freeNetworkWithoutScale() {
    return "Nettet mangler målestok: et frit net uden afstande kan ikke beregnes !"_cp;
}

std::string networkLacks(bool place, bool orientation, bool scale) {
    std::vector<std::string_view> lacks;
    if (place)
        lacks.push_back("beliggenhed");
    if (orientation)
        lacks.push_back("orientering");
    if (scale)
        lacks.push_back("målestok"_cp);
    std::string line("Nettet mangler ");
    for (std::size_t i = 0; i < lacks.size(); ++i) {
        if (i > 0)
            line += i + 1 == lacks.size() ? " og " : ", ";
        line += lacks[i];
    }
    line += " - kan ikke beregnes !";
    return line;
}

std::string_view noNewPoints() {
    return "Der er ingen nye punkter i nettet !"_cp;
}

std::string tooManyNewPoints(int limit) {
    std::string line("Der er for mange nye punkter i nettet ! Max. "_cp);
    line += integerField(limit, 4);
    line += " punkter";
    return line;
}

std::string sideShotNotDetermined(std::string_view station, std::string_view point,
                                  std::string_view what) {
    std::string line(" Opst.: ");
    line += station;
    line += ", Punkt: ";
    line += point;
    line += " er ikke bestemt, ";
    line += what;
    line += " mangler!";
    return line;
}

std::string unreadableNumbersIn(std::string_view catalogue) {
    std::string line(" Advarsel: Ulæselige tal i filen: "_cp);
    line += catalogue;
    return line;
}

std::string unreadableFixedCoordinate(int line, std::string_view point, FixedPointFate fate) {
    std::string text(" Linie ");
    text += std::to_string(line);
    switch (fate) {
    case FixedPointFate::AdjustedAsNew:
        text += ": Ulæselig koord., fikspunkt beregnes som nyt punkt: "_cp;
        break;
    case FixedPointFate::HeightAdjustedAsNew:
        text += ": Ulæselig kote, fikspunkt beregnes som nyt punkt: "_cp;
        break;
    case FixedPointFate::WithoutPlaneCoordinates:
        text += ": Ulæselig koord., fikspunkt uden plankoord.: "_cp;
        break;
    }
    text += point;
    return text;
}

std::string unreadableStation(int line, std::string_view station, std::string_view what) {
    std::string text(" Linie ");
    text += std::to_string(line);
    text += ": Opst.: ";
    text += station;
    text += ", ulæselig "_cp;
    text += what;
    text += " - der regnes med 1";
    return text;
}

std::string levellingDistanceNotPositive(int line, std::string_view station,
                                         std::string_view target, bool negative) {
    std::string text = observationFault(line, station, target);
    text += negative ? ", negativ afstand - nivellementet udgår"_cp
                     : ", afstand 0 - nivellementet udgår"_cp;
    return text;
}

std::string unreadableLevelling(int line, std::string_view station, std::string_view target,
                                std::string_view what) {
    return unreadableField(line, station, target, what);
}

std::string decimalComma(int line) {
    std::string text(" Linie ");
    text += std::to_string(line);
    text += ": decimalkomma i et tal"_cp;
    return text;
}

std::string unreadableObservation(int line, std::string_view station, std::string_view target,
                                  std::string_view what) {
    std::string text = unreadableField(line, station, target, what);
    text += " udgår"_cp;
    return text;
}

std::string aprioriErrorUnreadable(int entry) {
    std::string text(" Apriori middelfejl mangler: KELU.PAR, linie: "_cp);
    text += integerField(entry, 3);
    text += ". Beregning afbrudt !"_cp;
    return text;
}

} // namespace zov::zovnet::messages
