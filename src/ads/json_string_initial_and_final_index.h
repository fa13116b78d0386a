#pragma once
// The index pair of one entry that the ad configuration's brace scanner
// found: where its opening and its closing brace sit in the document text.
class JsonStringInitialAndFinalIndex {
 public:
  int startIndex = 0;
  int finalIndex = 0;

  JsonStringInitialAndFinalIndex(int start, int final) : startIndex(start), finalIndex(final) {}
  void SetStartIndex(int i) { startIndex = i; }
  void SetEndIndex(int i) { finalIndex = i; }
  int GetStartIndex() const { return startIndex; }
  int GetEndIndex() const { return finalIndex; }
};
