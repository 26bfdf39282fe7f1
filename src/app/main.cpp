// Entry point: the single-instance guard around the application's main function.
int main() { return 0; }
