// The start-up the small programs are measured against: a C++ program that does nothing, linked
// as they are.
int main() {
    return 0;
}
