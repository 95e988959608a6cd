// Keeps the library non-empty until the match sources land.
namespace ludo {}
